// The fast paths sixteen bytes (eight UTF-16 units) at a time with SSE2,
// on every build whose compiler has it: what ships. A block that holds what
// is looked for, and the last few bytes, go to the word version
// (scan_word.h).
#pragma once

#ifdef __SSE2__
#include <emmintrin.h>

#include "report/text_scan/scan_word.h"

namespace quelmora {

struct Sse2Scan {
  static constexpr const char* kName = "sse2";

  static size_t FindLineEnd(const char* text, size_t size) {
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i nul = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 16 <= size; i += 16) {
      const __m128i bytes = Load(text + i);
      const __m128i hits =
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)),
                       _mm_cmpeq_epi8(bytes, nul));
      if (const int mask = _mm_movemask_epi8(hits); mask != 0) return i + FirstBit(mask);
    }
    return i + WordScan::FindLineEnd(text + i, size - i);
  }

  static size_t FindNonAscii(const unsigned char* bytes, size_t size) {
    size_t i = 0;
    for (; i + 16 <= size; i += 16) {
      if (const int mask = _mm_movemask_epi8(Load(bytes + i)); mask != 0) {
        return i + FirstBit(mask);
      }
    }
    return i + WordScan::FindNonAscii(bytes + i, size - i);
  }

  static size_t FindNonAsciiUnit(const char16_t* units, size_t size) {
    const __m128i above_ascii = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      const __m128i high = _mm_and_si128(Load(units + i), above_ascii);
      const int ascii = _mm_movemask_epi8(_mm_cmpeq_epi16(high, zero));
      if (ascii != 0xFFFF) return i + FirstBit(~ascii) / 2;
    }
    return i + WordScan::FindNonAsciiUnit(units + i, size - i);
  }

  static size_t WidenAscii(const unsigned char* bytes, size_t size, char16_t* to) {
    const __m128i zero = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 16 <= size; i += 16) {
      const __m128i chunk = Load(bytes + i);
      if (_mm_movemask_epi8(chunk) != 0) break;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_unpacklo_epi8(chunk, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 8), _mm_unpackhi_epi8(chunk, zero));
    }
    return i + WordScan::WidenAscii(bytes + i, size - i, to + i);
  }

  static size_t FindJsonSpecial(const char* text, size_t size) {
    // Moved by 0x80, the bytes below 0x20 are the signed bytes below
    // -0x80 + 0x20.
    const __m128i shift = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i limit = _mm_set1_epi8(static_cast<char>(0x80 + 0x20));
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i surrogate_lead = _mm_set1_epi8(static_cast<char>(0xED));
    size_t i = 0;
    for (; i + 16 <= size; i += 16) {
      const __m128i bytes = Load(text + i);
      const __m128i control = _mm_cmplt_epi8(_mm_xor_si128(bytes, shift), limit);
      const __m128i special = _mm_or_si128(
          _mm_or_si128(control, _mm_cmpeq_epi8(bytes, quote)),
          _mm_or_si128(_mm_cmpeq_epi8(bytes, backslash), _mm_cmpeq_epi8(bytes, surrogate_lead)));
      if (const int mask = _mm_movemask_epi8(special); mask != 0) return i + FirstBit(mask);
    }
    return i + WordScan::FindJsonSpecial(text + i, size - i);
  }

  static void NarrowAscii(const char16_t* text, size_t count, char* to) {
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
      const __m128i units = Load(text + i);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(units, units));
    }
    WordScan::NarrowAscii(text + i, count - i, to + i);
  }

 private:
  template <typename Unit>
  static __m128i Load(const Unit* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  }
  static size_t FirstBit(int mask) {
    return static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
};

}  // namespace quelmora
#endif
