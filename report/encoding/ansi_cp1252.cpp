// The ANSI code page of builds that do not run on Windows: Windows-1252.
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "report/encoding/decode.h"

namespace quelmora {

namespace {
// 0x80 to 0x9F. The five bytes Windows-1252 leaves unassigned (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 control of the same value, as Windows'
// own conversion does. Every other byte is its own code point.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t FromByte(unsigned char b) {
  return (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : b;
}
}  // namespace

void DecodeAnsi(std::string_view bytes, std::u16string& out) {
  out.resize(bytes.size());
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  char16_t* to = out.data();
  const size_t n = bytes.size();
  size_t i = 0;
  // Most of a report is ASCII: sixteen or eight bytes at a time when none
  // is high.
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    if (_mm_movemask_epi8(chunk) != 0) {
      for (size_t k = 0; k < 16; ++k) to[i + k] = FromByte(in[i + k]);
      continue;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_unpacklo_epi8(chunk, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 8), _mm_unpackhi_epi8(chunk, zero));
  }
#endif
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, in + i, sizeof word);
    if ((word & 0x8080808080808080ull) == 0) {
      for (size_t k = 0; k < 8; ++k) to[i + k] = in[i + k];
    } else {
      for (size_t k = 0; k < 8; ++k) to[i + k] = FromByte(in[i + k]);
    }
  }
  for (; i < n; ++i) to[i] = FromByte(in[i]);
}

}  // namespace quelmora
