// A report quoted in a mail: every line with text starts with the same
// quote mark ("> ", ">> ", "> > ", also after a few spaces), which a reply
// puts before each line of what it quotes. Read without it, the report
// reads as it was written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quelmora {

// The quote mark at the start of a line, or empty when it has none: up to
// a few spaces, then one or more ">", each followed by at most one space.
std::string_view QuotePrefixOf(std::string_view line);

// Takes a text's lines one after another and says of each whether the text
// is, so far, quoted: the first line with text decides the mark, and a line
// with text that lacks it ends the quote for good.
class QuoteStripper {
 public:
  enum Outcome : std::uint8_t {
    kNotQuoted,    // not quoted, nor was the text so far
    kQuoteStarts,  // the first line with text, and it is quoted: Line() holds it
    kQuoted,       // the quote goes on: Line() holds this line without its mark
    kQuoteEnds,    // a line with text and without the mark: the text is not quoted
  };
  Outcome Take(std::string_view line) {
    // Most texts are not quoted: decided at their first line with text.
    if (state_ == State::kNotQuoted) return kNotQuoted;
    return TakeWhileUndecided(line);
  }

  // The last line taken, without its mark; the caller may change it.
  std::string& Line() { return line_; }
  // The blank lines before the first line with text.
  size_t BlankLinesBefore() const { return blanks_before_; }
  const std::string& Prefix() const { return prefix_; }

 private:
  enum class State : std::uint8_t { kBeforeText, kQuoted, kNotQuoted };
  Outcome TakeWhileUndecided(std::string_view line);
  State state_ = State::kBeforeText;
  std::string prefix_;
  size_t blanks_before_ = 0;
  std::string line_;
};

}  // namespace quelmora
