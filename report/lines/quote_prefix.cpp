#include "report/lines/quote_prefix.h"

#include "report/base/text.h"

namespace quelmora {

namespace {

// A few spaces of indentation before a quote mark, no more: a line of a
// report that is indented further is no quote.
constexpr size_t kMostSpacesBefore = 4;

std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && IsBlankChar(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string_view QuotePrefixOf(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && i < kMostSpacesBefore && line[i] == ' ') ++i;
  if (i == line.size() || line[i] != '>') return {};
  while (i < line.size() && line[i] == '>') {
    ++i;
    if (i < line.size() && line[i] == ' ') ++i;
  }
  return line.substr(0, i);
}

QuoteStripper::Outcome QuoteStripper::TakeWhileUndecided(std::string_view line) {
  switch (state_) {
    case State::kNotQuoted:
      return kNotQuoted;
    case State::kBeforeText: {
      if (IsBlank(line)) {
        ++blanks_before_;
        return kNotQuoted;
      }
      const std::string_view prefix = QuotePrefixOf(line);
      if (prefix.empty()) {
        state_ = State::kNotQuoted;
        return kNotQuoted;
      }
      prefix_.assign(prefix);
      state_ = State::kQuoted;
      line_.assign(line.substr(prefix.size()));
      return kQuoteStarts;
    }
    case State::kQuoted:
      break;
  }
  if (IsBlank(line)) {
    line_.assign(line);
  } else if (line.substr(0, prefix_.size()) == prefix_) {
    line_.assign(line.substr(prefix_.size()));
  } else if (TrimEnd(line) == TrimEnd(prefix_)) {
    // A quoted empty line, its trailing space dropped.
    line_.clear();
  } else {
    state_ = State::kNotQuoted;
    return kQuoteEnds;
  }
  return kQuoted;
}

}  // namespace quelmora
