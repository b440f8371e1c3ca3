#include "tools/json_writer.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quelmora {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendEscapedControl(std::string& out, unsigned byte) {
  out.append("\\u00");
  out.push_back(kHexDigits[byte >> 4]);
  out.push_back(kHexDigits[byte & 0xF]);
}

bool IsSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  out.push_back('"');
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (byte < 0x20) {
      AppendEscapedControl(out, byte);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

namespace {

// Characters that go into a JSON string as they are: ASCII from the space
// on, but for the quote and the backslash.
bool IsPlainAscii(char16_t c) {
  return c >= 0x20 && c < 0x80 && c != u'"' && c != u'\\';
}

// The end of the run of plain characters that starts at `from`.
size_t PlainRunEnd(const char16_t* data, size_t from, size_t n) {
  size_t i = from;
#ifdef __SSE2__
  // Eight units at a time. Moved by 0x7FE0, the units from 0x20 to 0x7F
  // are the sixteen-bit signed numbers below -0x8000 + 0x60.
  const __m128i shift = _mm_set1_epi16(0x7FE0);
  const __m128i limit = _mm_set1_epi16(static_cast<short>(-0x8000 + 0x60));
  const __m128i quote = _mm_set1_epi16(u'"');
  const __m128i backslash = _mm_set1_epi16(u'\\');
  for (; i + 8 <= n; i += 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i ascii = _mm_cmplt_epi16(_mm_add_epi16(units, shift), limit);
    const __m128i escaped =
        _mm_or_si128(_mm_cmpeq_epi16(units, quote), _mm_cmpeq_epi16(units, backslash));
    const int plain = _mm_movemask_epi8(_mm_andnot_si128(escaped, ascii));
    if (plain != 0xFFFF) {
      return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(~plain))) / 2;
    }
  }
#endif
  while (i < n && IsPlainAscii(data[i])) ++i;
  return i;
}

// Writes the plain characters from..end as bytes at `to`.
void NarrowPlainRun(const char16_t* data, size_t from, size_t end, char* to) {
  size_t i = from;
#ifdef __SSE2__
  for (; i + 8 <= end; i += 8, to += 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_packus_epi16(units, units));
  }
#endif
  for (; i < end; ++i) *to++ = static_cast<char>(data[i]);
}

}  // namespace

void AppendJsonString(std::string& out, std::u16string_view text) {
  out.push_back('"');
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    // Most of a report is plain ASCII: a run of it is found first and then
    // copied in one piece.
    const size_t end = PlainRunEnd(text.data(), i, n);
    if (end > i) {
      const size_t start = out.size();
      out.resize(start + (end - i));
      NarrowPlainRun(text.data(), i, end, out.data() + start);
      i = end;
    }
    if (i == n) break;
    char32_t c = text[i++];
    if (c < 0x80) {
      if (c == u'"' || c == u'\\') {
        out.push_back('\\');
        out.push_back(static_cast<char>(c));
      } else {
        AppendEscapedControl(out, static_cast<unsigned>(c));
      }
      continue;
    }
    if (c >= 0xD800 && c <= 0xDBFF && i < n && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (char32_t{text[i++]} - 0xDC00);
    } else if (IsSurrogate(c)) {
      c = 0xFFFD;
    }
    if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  out.push_back('"');
}

void JsonWriter::BeforeValue() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!has_member_.empty()) {
    if (has_member_.back()) out_.push_back(',');
    has_member_.back() = true;
  }
}

void JsonWriter::Open(char bracket) {
  BeforeValue();
  out_.push_back(bracket);
  has_member_.push_back(false);
}

void JsonWriter::Close(char bracket) {
  out_.push_back(bracket);
  has_member_.pop_back();
  AfterValue();
}

void JsonWriter::Key(std::string_view key) {
  BeforeValue();
  AppendJsonString(out_, key);
  out_.push_back(':');
  after_key_ = true;
}

void JsonWriter::Key(std::u16string_view key) {
  BeforeValue();
  AppendJsonString(out_, key);
  out_.push_back(':');
  after_key_ = true;
}

void JsonWriter::String(std::string_view text) {
  BeforeValue();
  AppendJsonString(out_, text);
  AfterValue();
}

void JsonWriter::String(std::u16string_view text) {
  BeforeValue();
  AppendJsonString(out_, text);
  AfterValue();
}

void JsonWriter::Number(std::uint64_t number) {
  BeforeValue();
  out_.append(std::to_string(number));
}

void JsonWriter::Decimal(std::string_view number) {
  BeforeValue();
  out_.append(number);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_.append(value ? "true" : "false");
}

}  // namespace quelmora
