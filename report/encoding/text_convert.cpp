#include "report/encoding/text_convert.h"

#include <cstdint>

#include "report/text_scan/utf8.h"

namespace quelmora {

namespace {

constexpr bool kWideIsUtf16 = sizeof(wchar_t) == sizeof(char16_t);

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
    const Utf8Lead rule = Utf8LeadOf(lead);
    const size_t length = rule.length;
    if (length == 0) {
      out.push_back(char16_t{kReplacementCharacter});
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
      const bool in_range = taken == 1 ? (b >= rule.low && b <= rule.high) : IsUtf8Continuation(b);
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
      out.push_back(char16_t{kReplacementCharacter});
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
    AppendUtf8(out, IsSurrogate(cp) ? kReplacementCharacter : cp);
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
      AppendUtf16(out, cp > 0x10FFFF ? kReplacementCharacter : cp);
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
