// The fast paths a machine word at a time (eight bytes, four UTF-16
// units): what a build without SSE2 runs. A word whose lanes may hold what
// is looked for goes to the plain version (scan_plain.h), which tells
// exactly; so do the last few bytes.
#pragma once

#include <cstdint>
#include <cstring>

#include "report/text_scan/scan_plain.h"

namespace quelmora {

struct WordScan {
  static constexpr const char* kName = "word";

  static size_t FindLineEnd(const char* text, size_t size) {
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      // A byte below 14 (NUL, LF and CR are; so is a tab, which the plain
      // version looks at and passes) sets its lane's high bit.
      if (AnyByteBelow(Load(text + i), 0x0E)) break;
    }
    return i + PlainScan::FindLineEnd(text + i, size - i);
  }

  static size_t SkipBlanks(const char* text, size_t size) {
    size_t i = 0;
    // A word of eight spaces, the indentation of most lines, at a time.
    for (; i + 8 <= size; i += 8) {
      if (Load(text + i) != 0x2020202020202020ull) break;
    }
    return i + PlainScan::SkipBlanks(text + i, size - i);
  }

  static size_t FindNonAscii(const unsigned char* bytes, size_t size) {
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      if ((Load(bytes + i) & kByteHighBits) != 0) break;
    }
    return i + PlainScan::FindNonAscii(bytes + i, size - i);
  }

  static size_t FindNonAsciiUnit(const char16_t* units, size_t size) {
    size_t i = 0;
    for (; i + 4 <= size; i += 4) {
      if ((Load(units + i) & kUnitsAboveAscii) != 0) break;
    }
    return i + PlainScan::FindNonAsciiUnit(units + i, size - i);
  }

  static size_t WidenAscii(const unsigned char* bytes, size_t size, char16_t* to) {
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      if ((Load(bytes + i) & kByteHighBits) != 0) break;
      for (size_t k = 0; k < 8; ++k) to[i + k] = bytes[i + k];
    }
    return i + PlainScan::WidenAscii(bytes + i, size - i, to + i);
  }

  static size_t CopyAscii(const unsigned char* bytes, size_t size, char* to) {
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      const std::uint64_t word = Load(bytes + i);
      if ((word & kByteHighBits) != 0) break;
      std::memcpy(to + i, &word, sizeof word);
    }
    return i + PlainScan::CopyAscii(bytes + i, size - i, to + i);
  }

  static size_t CopyJsonPlain(const char* text, size_t size, char* to) {
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      const std::uint64_t word = Load(text + i);
      if (AnyByteBelow(word, 0x20) || AnyByteEqual(word, '"') || AnyByteEqual(word, '\\') ||
          AnyByteEqual(word, 0xED)) {
        break;
      }
      std::memcpy(to + i, &word, sizeof word);
    }
    return i + PlainScan::CopyJsonPlain(text + i, size - i, to + i);
  }

  static void NarrowAscii(const char16_t* text, size_t count, char* to) {
    PlainScan::NarrowAscii(text, count, to);
  }

 private:
  static constexpr std::uint64_t kByteOnes = 0x0101010101010101ull;
  static constexpr std::uint64_t kByteHighBits = 0x8080808080808080ull;
  static constexpr std::uint64_t kUnitsAboveAscii = 0xFF80FF80FF80FF80ull;

  template <typename Unit>
  static std::uint64_t Load(const Unit* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
  }
  // Whether a byte may be below `limit` (at most 0x80): a byte that is sets
  // its high bit, and when none is, no byte does.
  static bool AnyByteBelow(std::uint64_t word, unsigned limit) {
    return ((word - limit * kByteOnes) & ~word & kByteHighBits) != 0;
  }
  static bool AnyByteEqual(std::uint64_t word, unsigned value) {
    return AnyByteBelow(word ^ (value * kByteOnes), 1);
  }
};

}  // namespace quelmora
