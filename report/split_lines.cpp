#include "report/split_lines.h"

#include <stdexcept>
#include <utility>

namespace quelmora {

namespace {

bool IsLineEnd(char16_t c) {
  return c == u'\r' || c == u'\n';
}

// Length of the line end at `i`: 2 for CR LF, else 1.
size_t LineEndLength(const std::u16string& text, size_t i) {
  return (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
}

}  // namespace

TextLines SplitLines(std::u16string text) {
  std::vector<std::uint32_t> ends;
  SplitLinesInPlace(text, ends);
  return TextLines(std::move(text), std::move(ends));
}

void SplitLinesInPlace(std::u16string& text, std::vector<std::uint32_t>& ends) {
  const size_t n = text.size();
  if (n > UINT32_MAX) throw std::length_error("report too large");
  // Count first so that the offsets are allocated once, at their final size.
  size_t count = 0;
  for (size_t i = 0; i < n;) {
    if (IsLineEnd(text[i])) {
      ++count;
      i += LineEndLength(text, i);
    } else {
      ++i;
    }
  }
  const bool open_last_line = n > 0 && !IsLineEnd(text[n - 1]);
  if (open_last_line) ++count;

  ends.clear();
  ends.reserve(count);
  // Drop the line ends in place: the write position never passes the read one.
  size_t out = 0;
  for (size_t i = 0; i < n;) {
    if (IsLineEnd(text[i])) {
      ends.push_back(static_cast<std::uint32_t>(out));
      i += LineEndLength(text, i);
    } else {
      text[out++] = text[i++];
    }
  }
  if (open_last_line) ends.push_back(static_cast<std::uint32_t>(out));
  text.resize(out);
  // Mostly line ends (a report of empty lines, say): give back what they took.
  if (text.size() < text.capacity() / 2) text.shrink_to_fit();
}

}  // namespace quelmora
