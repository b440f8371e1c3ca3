// Text helpers over UTF-16 code units. Every comparison is an exact,
// case-sensitive comparison of code units.
#pragma once

#include <string>
#include <string_view>

namespace quelmora {

// A character counts as blank when its code is 32 or less (space, tab, CR,
// LF and every other control character); nothing else does.
constexpr bool IsBlankChar(char16_t c) {
  return c <= u' ';
}

// Every line of a report goes through these, several times over: they are
// inline.
constexpr std::u16string_view Trim(std::u16string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlankChar(text[begin])) ++begin;
  while (end > begin && IsBlankChar(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

constexpr bool IsBlank(std::u16string_view text) {
  for (const char16_t c : text) {
    if (!IsBlankChar(c)) return false;
  }
  return true;
}

// A number in decimal digits.
inline std::u16string NumberText(size_t number) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + number % 10));
    number /= 10;
  } while (number != 0);
  return digits;
}

}  // namespace quelmora
