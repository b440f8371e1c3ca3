#include "report/encoding/text_convert.h"

#include <cstdint>

namespace quelmora {

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr bool kWideIsUtf16 = sizeof(wchar_t) == sizeof(char16_t);

bool IsHighSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char32_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}
bool IsContinuation(std::uint8_t b) {
  return (b & 0xC0) == 0x80;
}

// The code point of the pair at `i`, when there is one, else the unit
// itself; `i` is left on the last unit taken.
template <typename Char>
char32_t TakeCodePoint(std::basic_string_view<Char> text, size_t& i) {
  const char32_t c = text[i];
  if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
    ++i;
    return 0x10000 + ((c - 0xD800) << 10) + (char32_t{text[i]} - 0xDC00);
  }
  return c;
}

template <typename String>
void AppendUtf16(String& out, char32_t cp) {
  using Unit = typename String::value_type;
  if (cp < 0x10000) {
    out.push_back(static_cast<Unit>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<Unit>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<Unit>(0xDC00 + (cp & 0x3FF)));
  }
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

void DecodeUtf8(std::string_view bytes, std::u16string& out) {
  out.clear();
  out.reserve(bytes.size());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    const auto lead = static_cast<std::uint8_t>(bytes[i]);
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
      const auto b = static_cast<std::uint8_t>(bytes[i + taken]);
      const bool in_range = taken == 1 ? (b >= low && b <= high) : IsContinuation(b);
      if (!in_range) {
        valid = false;
        break;
      }
      cp = (cp << 6) | (b & 0x3F);
      ++taken;
    }
    if (valid) {
      AppendUtf16(out, cp);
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

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t cp = TakeCodePoint(text, i);
    AppendUtf8(out, IsHighSurrogate(cp) || IsLowSurrogate(cp) ? kReplacement : cp);
  }
  return out;
}

void AppendWide(std::u16string_view text, std::wstring& out) {
  if constexpr (kWideIsUtf16) {
    out.append(text.begin(), text.end());
  } else {
    for (size_t i = 0; i < text.size(); ++i) {
      out.push_back(static_cast<wchar_t>(TakeCodePoint(text, i)));
    }
  }
}

std::wstring ToWide(std::u16string_view text) {
  std::wstring out;
  out.reserve(text.size());
  AppendWide(text, out);
  return out;
}

std::u16string FromWide(std::wstring_view text) {
  if constexpr (kWideIsUtf16) {
    return std::u16string(text.begin(), text.end());
  } else {
    std::u16string out;
    out.reserve(text.size());
    for (const wchar_t c : text) {
      const auto cp = static_cast<char32_t>(c);
      AppendUtf16(out, cp > 0x10FFFF ? char32_t{kReplacement} : cp);
    }
    return out;
  }
}

std::wstring Widen(std::string_view utf8) {
  return ToWide(DecodeUtf8(utf8));
}

std::string Narrow(std::wstring_view text) {
  return ToUtf8(FromWide(text));
}

}  // namespace quelmora
