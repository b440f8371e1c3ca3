// UTF-8 and UTF-16 a code point at a time: the lead bytes' rules, surrogate
// pairs, the encoders. Written once, for the reading, the conversions and
// the JSON writer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quelmora {

constexpr char32_t kReplacementCharacter = 0xFFFD;

constexpr bool IsHighSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}
constexpr bool IsSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

// The code point of the surrogate pair at `i` when there is one, else the
// unit itself (an unpaired surrogate included); `i` is left on the last
// unit taken.
template <typename Char>
char32_t TakeCodePoint(std::basic_string_view<Char> text, size_t& i) {
  const char32_t c = text[i];
  if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
    ++i;
    return 0x10000 + ((c - 0xD800) << 10) + (char32_t(text[i]) - 0xDC00);
  }
  return c;
}

// What a byte that starts a UTF-8 sequence asks of the rest: its length,
// and the range of the second byte, which rules out overlong forms,
// surrogates and code points above U+10FFFF. A length of 0: the byte
// starts none.
struct Utf8Lead {
  unsigned length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
};

constexpr Utf8Lead Utf8LeadOf(unsigned char lead) {
  if (lead < 0x80) return {1};
  if (lead >= 0xC2 && lead <= 0xDF) return {2};
  if (lead >= 0xE0 && lead <= 0xEF) {
    return {3, static_cast<unsigned char>(lead == 0xE0 ? 0xA0 : 0x80),
            static_cast<unsigned char>(lead == 0xED ? 0x9F : 0xBF)};
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    return {4, static_cast<unsigned char>(lead == 0xF0 ? 0x90 : 0x80),
            static_cast<unsigned char>(lead == 0xF4 ? 0x8F : 0xBF)};
  }
  return {};
}

constexpr bool IsUtf8Continuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// A code point (not a surrogate, at most U+10FFFF) at the end of `out`.
inline void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// The same as UTF-16 (one unit, or a surrogate pair), in any string of
// sixteen-bit or wider units.
template <typename String>
void AppendUtf16(String& out, char32_t cp) {
  using Unit = typename String::value_type;
  if (cp < 0x10000) {
    out.push_back(static_cast<Unit>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<Unit>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<Unit>(0xDC00 + (cp & 0x3FF)));
  }
}

}  // namespace quelmora
