// The fast paths sixteen bytes (eight UTF-16 units) at a time with SSE2,
// on every build whose compiler has it: what ships. A block that holds what
// is looked for, and the last few bytes, go to the word version
// (scan_word.h).
#pragma once

#ifdef __SSE2__
#include <emmintrin.h>

#include <cstring>

#include "report/text_scan/scan_word.h"

namespace quelmora {

struct Sse2Scan {
  static constexpr const char* kName = "sse2";

  // The last bytes of a text, fewer than sixteen, are looked at as one
  // block too: copied into sixteen bytes filled up with `filler`, a byte
  // that is never looked for, so that nothing past the text is read.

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
    if (i == size) return size;
    const __m128i bytes = Tail(text + i, size - i, 'a');
    const __m128i hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)),
                     _mm_cmpeq_epi8(bytes, nul));
    const int mask = _mm_movemask_epi8(hits);
    return mask != 0 ? i + FirstBit(mask) : size;
  }

  static size_t SkipBlanks(const char* text, size_t size) {
    // Moved by 0x80, the bytes above 0x20 are the signed bytes above
    // -0x80 + 0x20.
    const __m128i shift = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i limit = _mm_set1_epi8(static_cast<char>(0x80 + 0x20));
    size_t i = 0;
    for (; i + 16 <= size; i += 16) {
      const __m128i above = _mm_cmpgt_epi8(_mm_xor_si128(Load(text + i), shift), limit);
      if (const int mask = _mm_movemask_epi8(above); mask != 0) return i + FirstBit(mask);
    }
    return i + WordScan::SkipBlanks(text + i, size - i);
  }

  static size_t FindNonAscii(const unsigned char* bytes, size_t size) {
    size_t i = 0;
    for (; i + 16 <= size; i += 16) {
      if (const int mask = _mm_movemask_epi8(Load(bytes + i)); mask != 0) {
        return i + FirstBit(mask);
      }
    }
    if (i == size) return size;
    const int mask = _mm_movemask_epi8(Tail(bytes + i, size - i, 'a'));
    return mask != 0 ? i + FirstBit(mask) : size;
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

  static size_t CopyAscii(const unsigned char* bytes, size_t size, char* to) {
    return Copy(
        bytes, size, to, [](__m128i block) { return _mm_movemask_epi8(block); },
        [&] { return WordScan::CopyAscii(bytes, size, to); });
  }

  static size_t CopyJsonPlain(const char* text, size_t size, char* to) {
    // Moved by 0x80, the bytes below 0x20 are the signed bytes below
    // -0x80 + 0x20.
    const __m128i shift = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i limit = _mm_set1_epi8(static_cast<char>(0x80 + 0x20));
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i surrogate_lead = _mm_set1_epi8(static_cast<char>(0xED));
    auto special = [&](__m128i bytes) {
      const __m128i control = _mm_cmplt_epi8(_mm_xor_si128(bytes, shift), limit);
      return _mm_movemask_epi8(_mm_or_si128(
          _mm_or_si128(control, _mm_cmpeq_epi8(bytes, quote)),
          _mm_or_si128(_mm_cmpeq_epi8(bytes, backslash), _mm_cmpeq_epi8(bytes, surrogate_lead))));
    };
    return Copy(text, size, to, special, [&] { return WordScan::CopyJsonPlain(text, size, to); });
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
  // Copies 16 bytes at a time while `stop` (the mask of the bytes looked
  // for in a block) finds none; the last bytes as one block that overlaps
  // those before, so that nothing past the text is read or written. Fewer
  // than 16 in all go to `shorter`.
  template <typename Byte, typename Stop, typename Shorter>
  static size_t Copy(const Byte* text, size_t size, char* to, Stop stop, Shorter shorter) {
    if (size < 16) return shorter();
    size_t i = 0;
    for (; i + 16 <= size; i += 16) {
      const __m128i block = Load(text + i);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), block);
      if (const int mask = stop(block); mask != 0) return i + FirstBit(mask);
    }
    if (i == size) return size;
    const size_t last = size - 16;
    const __m128i block = Load(text + last);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + last), block);
    // Only the bytes from `i` on are new.
    const int mask = stop(block) & ~((1 << (i - last)) - 1);
    return mask != 0 ? last + FirstBit(mask) : size;
  }

  template <typename Unit>
  static __m128i Load(const Unit* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  }
  // The `size` (fewer than sixteen) bytes at `at`, then `filler`.
  template <typename Byte>
  static __m128i Tail(const Byte* at, size_t size, char filler) {
    alignas(16) char block[16];
    std::memset(block, filler, sizeof block);
    std::memcpy(block, at, size);
    return _mm_load_si128(reinterpret_cast<const __m128i*>(block));
  }
  static size_t FirstBit(int mask) {
    return static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
};

}  // namespace quelmora
#endif
