#include "report/lines/quote_prefix.h"

#include "report/base/text.h"

namespace quelmora {

namespace {

// A few spaces of indentation before a quote mark, no more: a line of a
// report that is indented further is no quote.
constexpr size_t kMostSpacesBefore = 4;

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

QuoteStripper::Outcome QuoteStripper::TakeQuoted(std::string_view line) {
  if (IsBlank(line)) {
    if (!started_) {
      ++blanks_before_;
      return kNotQuoted;
    }
    line_.assign(line);
    return kQuoted;
  }
  const std::string_view mark = QuotePrefixOf(line);
  if (mark.empty()) {
    if (!started_) {
      ++lines_before_;
      return kNotQuoted;
    }
    return kAround;
  }
  const std::string_view rest = line.substr(mark.size());
  // A quoted empty line says nothing of the mark: mail clients drop the
  // space after it. Once the quote counts, its mark is said as it is.
  if (!IsBlank(rest) && state_ == State::kUndecided) Mark(mark);
  line_.assign(rest);
  if (started_) return kQuoted;
  started_ = true;
  return kQuoteStarts;
}

// The mark that the quoted lines share: the first line's, as long as each
// later one starts with it, else what they have in common, where that is
// a mark itself.
void QuoteStripper::Mark(std::string_view mark) {
  if (prefix_.empty()) {
    prefix_.assign(mark);
    return;
  }
  if (StartsWith(mark, prefix_)) return;
  size_t common = 0;
  while (common < prefix_.size() && common < mark.size() && prefix_[common] == mark[common]) {
    ++common;
  }
  const std::string_view shared = std::string_view(prefix_).substr(0, common);
  if (!shared.empty() && QuotePrefixOf(shared) == shared) prefix_.resize(common);
}

}  // namespace quelmora
