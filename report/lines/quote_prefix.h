// A report quoted in a mail: its lines start with a quote mark ("> ",
// ">> ", "> > ", also after a few spaces), which a reply puts before each
// line of what it quotes. Read without it, the report reads as it was
// written. A reply has lines of its own around the quote (the "wrote:"
// line, a greeting, a signature), and a quote in a reply to a reply has
// marks of two depths: neither stops the quote.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quelmora {

// The quote mark at the start of a line, or empty when it has none: up to
// a few spaces, then one or more ">", each followed by at most one space.
std::string_view QuotePrefixOf(std::string_view line);

// Takes a text's lines one after another, while it is not known whether
// the text is read as quoted, and gives each quoted line without its
// mark, whatever its depth. Whoever reads the text decides (Decide): by
// the first title of a report that the text read as it stands, or the
// quoted lines, has.
class QuoteStripper {
 public:
  enum Outcome : std::uint8_t {
    kNotQuoted,    // no quoted line yet, or the text is not read as quoted
    kQuoteStarts,  // the first quoted line: Line() holds it without its mark
    kQuoted,       // a quoted line, or a blank line after the first: Line()
    kAround,       // a line with text and no mark, after the first quoted line
  };
  Outcome Take(std::string_view line) {
    // Most texts are not quoted: decided at their first title.
    if (state_ == State::kPlain) return kNotQuoted;
    return TakeQuoted(line);
  }
  // The text is read as it stands, or as quoted.
  void DecidePlain() { state_ = State::kPlain; }
  void DecideQuoted() { state_ = State::kQuoted; }
  bool Decided() const { return state_ != State::kUndecided; }

  // The last line taken, without its mark; the caller may change it.
  std::string& Line() { return line_; }
  // Before the first quoted line: the blank lines, and those with text.
  size_t BlankLinesBefore() const { return blanks_before_; }
  size_t LinesBefore() const { return lines_before_; }
  // The mark that every quoted line with text starts with.
  const std::string& Prefix() const { return prefix_; }

 private:
  enum class State : std::uint8_t { kUndecided, kQuoted, kPlain };
  Outcome TakeQuoted(std::string_view line);
  void Mark(std::string_view mark);

  State state_ = State::kUndecided;
  bool started_ = false;
  std::string prefix_;
  size_t blanks_before_ = 0;
  size_t lines_before_ = 0;
  std::string line_;
};

}  // namespace quelmora
