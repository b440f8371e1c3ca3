#include "report/lines/wrapped_lines.h"

#include <algorithm>

namespace quelmora {

namespace {

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

size_t WrapJoiner::Characters(std::string_view line, size_t most) {
  // A character takes four bytes at most, an ASCII one a byte.
  if (line.size() > 4 * most + 4) return most + 1;
  const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
  if (TextScan::FindNonAscii(bytes, line.size()) == line.size())
    return std::min(line.size(), most + 1);
  size_t characters = 0;
  for (const char c : line) {
    characters += !IsContinuationByte(c);
    if (characters > most) break;
  }
  return characters;
}

bool WrapJoiner::Continues(std::string_view next) const {
  if (next.empty()) return false;
  // Spaces alone: those that ended the line before (a report ends some
  // lines with one).
  const size_t blanks = next.find_first_not_of(' ');
  if (blanks == std::string_view::npos) return true;
  // Text from its first character, or after the spaces a cut may leave
  // before a word: fewer than the line it continues has before its colon
  // (one at most, where it has none), for a value that goes on on a line
  // of its own is indented further.
  const size_t fewer_than = colon_ == std::string_view::npos ? 2 : colon_;
  if (blanks > 0 && (blanks >= fewer_than || IsBlankChar(next[blanks]))) return false;
  if (IsDashLine(TrimLine(next))) return false;
  const size_t colon = next.find(':');
  if (colon == std::string_view::npos) return true;
  // A line of its own starts as the line above: its first colon where
  // that line has its own, followed alike (a label's by a blank, a path's
  // "C:" by "\"). Or it is a label, which a value's colon, in a time's
  // "20:46", is not.
  auto after = [](std::string_view text, size_t at) {
    const char c = at + 1 < text.size() ? text[at + 1] : ' ';
    return IsBlankChar(c) ? ' ' : c;
  };
  if (colon == colon_ && after(next, colon) == after_colon_) return false;
  return after(next, colon) != ' ' || (colon_ != std::string_view::npos && colon != colon_);
}

}  // namespace quelmora
