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

  // The first byte of text[0, size) that is not blank (above 0x20), or
  // size.
  static size_t SkipBlanks(const char* text, size_t size) {
    size_t i = 0;
    while (i < size && static_cast<unsigned char>(text[i]) <= 0x20) ++i;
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

  // Copies the ASCII bytes that start `bytes` into `to` (which has room
  // for `size` bytes) and returns how many: the first byte of 0x80 or
  // more, or size. Bytes of `to` past that one may have been written.
  static size_t CopyAscii(const unsigned char* bytes, size_t size, char* to) {
    size_t i = 0;
    for (; i < size && bytes[i] < 0x80; ++i) to[i] = static_cast<char>(bytes[i]);
    return i;
  }

  // The same for the bytes of UTF-8 text that go into a JSON string as they
  // are: up to the first control, quote, backslash, or 0xED, which leads
  // the three bytes a lone surrogate of a UTF-16 report is kept in (and a
  // few characters of U+D000 to U+D7FF, which are looked at too).
  static size_t CopyJsonPlain(const char* text, size_t size, char* to) {
    size_t i = 0;
    for (; i < size && IsPlainJson(static_cast<unsigned char>(text[i])); ++i) to[i] = text[i];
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
