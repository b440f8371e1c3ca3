#include "report/decode.h"

#include <cstdint>

namespace quelmora {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

std::uint8_t ByteAt(std::string_view bytes, size_t i) {
  return static_cast<std::uint8_t>(bytes[i]);
}

bool StartsWithBytes(std::string_view bytes, std::initializer_list<std::uint8_t> mark) {
  if (bytes.size() < mark.size()) return false;
  size_t i = 0;
  for (std::uint8_t b : mark) {
    if (ByteAt(bytes, i++) != b) return false;
  }
  return true;
}

void AppendCodePoint(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

bool IsContinuation(std::uint8_t b) {
  return (b & 0xC0) == 0x80;
}

}  // namespace

ByteOrderMark DetectByteOrderMark(std::string_view bytes) {
  // The longest mark first, although none of the three is a prefix of another.
  if (StartsWithBytes(bytes, {0xEF, 0xBB, 0xBF})) return {Encoding::kUtf8, 3};
  if (StartsWithBytes(bytes, {0xFF, 0xFE})) return {Encoding::kUtf16Le, 2};
  if (StartsWithBytes(bytes, {0xFE, 0xFF})) return {Encoding::kUtf16Be, 2};
  return {Encoding::kAnsi, 0};
}

void DecodeUtf8(std::string_view bytes, std::u16string& out) {
  out.clear();
  out.reserve(bytes.size());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    const std::uint8_t lead = ByteAt(bytes, i);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    // Expected length and the allowed range of the second byte, which rules
    // out overlong forms, surrogates and code points above U+10FFFF.
    size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    }
    if (length == 0) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    char32_t cp = lead & (0x7F >> length);
    size_t taken = 1;
    bool valid = true;
    while (taken < length) {
      if (i + taken >= n) {
        valid = false;
        break;
      }
      const std::uint8_t b = ByteAt(bytes, i + taken);
      const bool in_range = taken == 1 ? (b >= low && b <= high) : IsContinuation(b);
      if (!in_range) {
        valid = false;
        break;
      }
      cp = (cp << 6) | (b & 0x3F);
      ++taken;
    }
    if (valid) {
      AppendCodePoint(out, cp);
    } else {
      // The bytes read so far form one maximal invalid subpart: one
      // replacement character for all of them.
      out.push_back(kReplacement);
    }
    i += taken;
  }
}

std::u16string DecodeUtf8(std::string_view bytes) {
  std::u16string out;
  DecodeUtf8(bytes, out);
  return out;
}

std::u16string DecodeAnsi(std::string_view bytes) {
  std::u16string out;
  DecodeAnsi(bytes, out);
  return out;
}

void DecodeUtf16(std::string_view bytes, bool big_endian, std::u16string& out) {
  out.resize(bytes.size() / 2);
  for (size_t k = 0; k < out.size(); ++k) {
    const std::uint8_t first = ByteAt(bytes, 2 * k);
    const std::uint8_t second = ByteAt(bytes, 2 * k + 1);
    out[k] = big_endian ? static_cast<char16_t>((first << 8) | second)
                        : static_cast<char16_t>((second << 8) | first);
  }
}

void DecodeReportText(std::string_view bytes, std::u16string& out) {
  const ByteOrderMark mark = DetectByteOrderMark(bytes);
  const std::string_view body = bytes.substr(mark.size);
  switch (mark.encoding) {
    case Encoding::kUtf16Le:
      DecodeUtf16(body, false, out);
      break;
    case Encoding::kUtf16Be:
      DecodeUtf16(body, true, out);
      break;
    case Encoding::kUtf8:
      DecodeUtf8(body, out);
      break;
    case Encoding::kAnsi:
      // In every ANSI code page a zero byte is NUL and never part of a
      // multi-byte character, so the text can be cut before decoding.
      DecodeAnsi(body.substr(0, body.find('\0')), out);
      break;
  }
  if (const size_t nul = out.find(u'\0'); nul != std::u16string::npos) out.resize(nul);
}

std::u16string DecodeReportText(std::string_view bytes) {
  std::u16string text;
  DecodeReportText(bytes, text);
  return text;
}

}  // namespace quelmora
