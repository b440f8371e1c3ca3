// Text helpers over the reading's UTF-8. Every comparison is an exact,
// case-sensitive comparison of bytes: in UTF-8 every byte of a character
// beyond ASCII is 0x80 or more, so a comparison of bytes, a search for an
// ASCII character and the trim below find what they would find in the
// characters themselves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quelmora {

// A character counts as blank when its code is 32 or less (space, tab, CR,
// LF and every other control character); nothing else does.
constexpr bool IsBlankChar(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

// Every line of a report goes through these, several times over: they are
// inline.
constexpr std::string_view Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlankChar(text[begin])) ++begin;
  while (end > begin && IsBlankChar(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

constexpr bool IsBlank(std::string_view text) {
  for (const char c : text) {
    if (!IsBlankChar(c)) return false;
  }
  return true;
}

constexpr bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// The decimal digits of `number` (at most 20), written so that they end at
// `end`; where they start.
inline char* DigitsEndingAt(char* end, std::uint64_t number) {
  do {
    *--end = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  return end;
}

// A number in decimal digits, appended to `out`.
inline void AppendNumber(std::string& out, std::uint64_t number) {
  char digits[20];
  const char* start = DigitsEndingAt(digits + sizeof digits, number);
  out.append(start, static_cast<size_t>(digits + sizeof digits - start));
}

inline std::string NumberText(std::uint64_t number) {
  std::string text;
  AppendNumber(text, number);
  return text;
}

}  // namespace quelmora
