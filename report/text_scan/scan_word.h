// The fast paths a machine word at a time (eight bytes, four UTF-16
// units): what a build without SSE2 runs. A word whose lanes may hold what
// is looked for goes to the plain version (scan_plain.h), which tells
// exactly; so do the last few units.
#pragma once

#include <cstdint>
#include <cstring>

#include "report/text_scan/scan_plain.h"

namespace quelmora {

struct WordScan {
  static constexpr const char* kName = "word";

  static size_t FindLineEnd(const char16_t* text, size_t size) {
    size_t i = 0;
    for (; i + 4 <= size; i += 4) {
      // A unit below 14 (NUL, LF and CR are; so is a tab, which the plain
      // version looks at and passes) sets its lane's high bit; no other
      // unit, even one above 0x7FFF, does.
      if (AnyBelow(Load(text + i), 0x000E)) break;
    }
    return i + PlainScan::FindLineEnd(text + i, size - i);
  }

  static size_t FindNonAscii(const unsigned char* bytes, size_t size) {
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      if ((Load(bytes + i) & kByteHighBits) != 0) break;
    }
    return i + PlainScan::FindNonAscii(bytes + i, size - i);
  }

  static size_t WidenAscii(const unsigned char* bytes, size_t size, char16_t* to) {
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      if ((Load(bytes + i) & kByteHighBits) != 0) break;
      for (size_t k = 0; k < 8; ++k) to[i + k] = bytes[i + k];
    }
    return i + PlainScan::WidenAscii(bytes + i, size - i, to + i);
  }

  static size_t FindJsonSpecial(const char16_t* text, size_t size) {
    size_t i = 0;
    for (; i + 4 <= size; i += 4) {
      const std::uint64_t word = Load(text + i);
      if ((word & kAboveAscii) != 0 || AnyBelow(word, 0x0020) || AnyEqual(word, u'"') ||
          AnyEqual(word, u'\\')) {
        break;
      }
    }
    return i + PlainScan::FindJsonSpecial(text + i, size - i);
  }

  static void NarrowAscii(const char16_t* text, size_t count, char* to) {
    PlainScan::NarrowAscii(text, count, to);
  }

 private:
  static constexpr std::uint64_t kByteHighBits = 0x8080808080808080ull;
  static constexpr std::uint64_t kLaneOnes = 0x0001000100010001ull;
  static constexpr std::uint64_t kLaneHighBits = 0x8000800080008000ull;
  static constexpr std::uint64_t kAboveAscii = 0xFF80FF80FF80FF80ull;

  template <typename Unit>
  static std::uint64_t Load(const Unit* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
  }
  // Whether a sixteen-bit lane may be below `limit` (at most 0x8000): a
  // lane that is sets its high bit, and when none is, no lane does.
  static bool AnyBelow(std::uint64_t word, std::uint16_t limit) {
    return ((word - limit * kLaneOnes) & ~word & kLaneHighBits) != 0;
  }
  static bool AnyEqual(std::uint64_t word, char16_t value) {
    return AnyBelow(word ^ (value * kLaneOnes), 1);
  }
};

}  // namespace quelmora
