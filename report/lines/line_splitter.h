// Splits text into lines as it comes, piece by piece. CR LF ends one line;
// every other CR or LF ends a line by itself. A text that ends with a line
// end has no empty line after it; a last line without one still counts.
// The text ends at its first NUL.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quelmora {

// The first CR, LF or NUL at or after `from`, or the text's size.
inline size_t NextLineEndOrNul(std::u16string_view text, size_t from) {
  const char16_t* data = text.data();
  const size_t n = text.size();
  const auto ends_line = [](char16_t c) { return c == u'\r' || c == u'\n' || c == 0; };
  size_t i = from;
#ifdef __SSE2__
  // Eight units at a time.
  const __m128i cr = _mm_set1_epi16(u'\r');
  const __m128i lf = _mm_set1_epi16(u'\n');
  const __m128i nul = _mm_setzero_si128();
  for (; i + 8 <= n; i += 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(units, cr), _mm_cmpeq_epi16(units, lf)),
                     _mm_cmpeq_epi16(units, nul));
    const int mask = _mm_movemask_epi8(hits);
    if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
  }
#endif
  // Four units at a time: a unit below 14 (NUL, LF and CR are; so is a
  // tab, which is looked at and passed) sets its lane's high bit here;
  // others, even those above 0x7FFF, never do.
  for (; i + 4 <= n; i += 4) {
    std::uint64_t word;
    std::memcpy(&word, data + i, sizeof word);
    if (((word - 0x000E000E000E000Eull) & ~word & 0x8000800080008000ull) == 0) continue;
    for (size_t k = 0; k < 4; ++k) {
      if (ends_line(data[i + k])) return i + k;
    }
  }
  for (; i < n; ++i) {
    if (ends_line(data[i])) return i;
  }
  return n;
}

class LineSplitter {
 public:
  // Hands each line that ends in `text` to `on_line` as (characters,
  // count), valid for the call only; the line is the caller's or the
  // splitter's own, and `on_line` may change it. False once a NUL has
  // ended the text: what follows is no part of it.
  template <typename OnLine>
  bool Feed(char16_t* data, size_t size, OnLine&& on_line) {
    const std::u16string_view text(data, size);
    size_t i = 0;
    if (after_cr_ && !text.empty()) {
      // A CR at the end of the last piece and an LF here end one line.
      after_cr_ = false;
      if (text[0] == u'\n') i = 1;
    }
    while (i < text.size()) {
      size_t end = NextLineEndOrNul(text, i);
      if (end == text.size()) {
        partial_.append(text.substr(i));
        return true;
      }
      if (text[end] == 0) {
        partial_.append(text.substr(i, end - i));
        return false;
      }
      if (partial_.empty()) {
        on_line(data + i, end - i);
      } else {
        partial_.append(text.substr(i, end - i));
        on_line(partial_.data(), partial_.size());
        partial_.clear();
      }
      if (text[end] == u'\r') {
        if (end + 1 == text.size()) {
          after_cr_ = true;
        } else if (text[end + 1] == u'\n') {
          ++end;
        }
      }
      i = end + 1;
    }
    return true;
  }

  // The last line, when it had no line end.
  template <typename OnLine>
  void Finish(OnLine&& on_line) {
    if (!partial_.empty()) on_line(partial_.data(), partial_.size());
    partial_.clear();
    after_cr_ = false;
  }

 private:
  std::u16string partial_;  // a line that a piece cut
  bool after_cr_ = false;   // the last piece ended with CR
};

}  // namespace quelmora
