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

constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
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

// ASCII letters compared in any case; every other byte as it is (the
// names these compare are the makers' and the tool's own, in English).
constexpr char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

constexpr bool StartsIgnoringCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && EqualsIgnoringCase(text.substr(0, start.size()), start);
}

constexpr bool IsAsciiAlnum(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Whether a word of `text` starts with `word` (lower case), in any case:
// "virtual" in "SuperDisplay Virtual Adapter" and in "VirtualBox".
constexpr bool HasWordStart(std::string_view text, std::string_view word) {
  for (size_t at = 0; at + word.size() <= text.size(); ++at) {
    if (LowerAscii(text[at]) != word.front() || (at > 0 && IsAsciiAlnum(text[at - 1]))) continue;
    if (EqualsIgnoringCase(text.substr(at, word.size()), word)) return true;
  }
  return false;
}

}  // namespace quelmora
