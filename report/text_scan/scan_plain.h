// The fast paths of the reading, one byte or unit at a time: the reference
// that the word and SSE2 versions (scan_word.h, scan_sse2.h) must agree
// with, and what they hand their last few bytes to.
#pragma once

#include <cstddef>

namespace quelmora {

struct PlainScan {
  static constexpr const char* kName = "plain";

  // The first CR, LF or NUL of text[0, size), or size.
  static size_t FindLineEnd(const char* text, size_t size) {
    size_t i = 0;
    while (i < size && !EndsLine(text[i])) ++i;
    return i;
  }

  // The first byte of 0x80 or more in bytes[0, size), or size.
  static size_t FindNonAscii(const unsigned char* bytes, size_t size) {
    size_t i = 0;
    while (i < size && bytes[i] < 0x80) ++i;
    return i;
  }

  // The first unit of 0x80 or more in units[0, size), or size.
  static size_t FindNonAsciiUnit(const char16_t* units, size_t size) {
    size_t i = 0;
    while (i < size && units[i] < 0x80) ++i;
    return i;
  }

  // Widens the ASCII bytes that start `bytes`, unit for byte, into `to`
  // (which has room for `size` units) and returns how many: the first byte
  // of 0x80 or more, or size. Units past that one may have been written.
  static size_t WidenAscii(const unsigned char* bytes, size_t size, char16_t* to) {
    size_t i = 0;
    for (; i < size && bytes[i] < 0x80; ++i) to[i] = bytes[i];
    return i;
  }

  // The first byte of UTF-8 text[0, size) that does not go into a JSON
  // string as it is: a control, the quote, the backslash, or 0xED, which
  // leads the three bytes a lone surrogate of a UTF-16 report is kept in
  // (and a few characters of U+D000 to U+D7FF, which are looked at too).
  static size_t FindJsonSpecial(const char* text, size_t size) {
    size_t i = 0;
    while (i < size && IsPlainJson(static_cast<unsigned char>(text[i]))) ++i;
    return i;
  }

  // Writes the ASCII units text[0, count) into `to` as bytes.
  static void NarrowAscii(const char16_t* text, size_t count, char* to) {
    for (size_t i = 0; i < count; ++i) to[i] = static_cast<char>(text[i]);
  }

  static bool EndsLine(char c) { return c == '\r' || c == '\n' || c == 0; }
  static bool IsPlainJson(unsigned char c) {
    return c >= 0x20 && c != '"' && c != '\\' && c != 0xED;
  }
};

}  // namespace quelmora
