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

size_t WrapJoiner::LabelsBrokenAtTheWidest() const {
  size_t broken = 0;
  for (size_t i = 0, from = 0; i + 1 < looked_ends_.size(); from = looked_ends_[i++]) {
    const std::string_view line(looked_.data() + from, looked_ends_[i] - from);
    const std::string_view next(looked_.data() + looked_ends_[i],
                                looked_ends_[i + 1] - looked_ends_[i]);
    if (Characters(line, widest_) != widest_ || !IsLabelled(line) || next.empty()) continue;
    // What a label's line broke into goes on without a label of its own.
    const size_t colon = line.find(':');
    broken +=
        Continues(colon, AfterColon(line, colon), next, Characters(next, widest_) == widest_) &&
        !IsBlankChar(next[0]);
  }
  return broken;
}

char WrapJoiner::AfterColon(std::string_view line, size_t colon) {
  if (colon == std::string_view::npos) return '\0';
  const char after = colon + 1 < line.size() ? line[colon + 1] : ' ';
  return IsBlankChar(after) ? ' ' : after;
}

bool WrapJoiner::IsLabelled(std::string_view line) {
  return AfterColon(line, line.find(':')) == ' ';
}

bool WrapJoiner::Continues(size_t colon_above, char after_above, std::string_view next,
                           bool next_full) {
  if (next.empty()) return false;
  // Spaces alone: those that ended the line before (a report ends some
  // lines with one).
  const size_t blanks = next.find_first_not_of(' ');
  if (blanks == std::string_view::npos) return true;
  // Text from its first character, or after the spaces a cut may leave
  // before a word: fewer than the line it continues has before its colon
  // (one at most, where it has none), for a value that goes on on a line
  // of its own is indented further.
  const size_t fewer_than = colon_above == std::string_view::npos ? 2 : colon_above;
  if (blanks > 0 && (blanks >= fewer_than || IsBlankChar(next[blanks]))) return false;
  if (IsDashLine(TrimLine(next))) return false;
  // A label ("Driver: ..."), or a line that starts as the line above (its
  // first colon where that one has its own, followed alike, as paths are
  // listed one below the other), is a line of its own; a value's colon (a
  // time's "20:46", a path's "C:\") is not.
  // (A colon that ends a line as wide as the wrap was cut from what
  // followed it.)
  const size_t colon = next.find(':');
  if (colon == std::string_view::npos) return true;
  const char after = next_full && colon + 1 == next.size() ? '\0' : AfterColon(next, colon);
  return after != ' ' && !(colon == colon_above && after == after_above);
}

}  // namespace quelmora
