#include "report/encoding/text_convert.h"

#include <cstdint>

#include "report/text_scan/text_scan.h"
#include "report/text_scan/utf8.h"

namespace quelmora {

namespace {

constexpr bool kWideIsUtf16 = sizeof(wchar_t) == sizeof(char16_t);

}  // namespace

namespace {

// The length of the valid UTF-8 sequence at `bytes[i]`, or 0 with the
// length of its maximal invalid subpart in `invalid`.
size_t ValidSequence(std::string_view bytes, size_t i, size_t& invalid) {
  const auto lead = static_cast<std::uint8_t>(bytes[i]);
  if (lead < 0x80) return 1;
  const Utf8Lead rule = Utf8LeadOf(lead);
  invalid = 1;
  if (rule.length == 0) return 0;
  for (size_t taken = 1; taken < rule.length; ++taken) {
    if (i + taken >= bytes.size()) return 0;
    const auto b = static_cast<std::uint8_t>(bytes[i + taken]);
    const bool in_range = taken == 1 ? (b >= rule.low && b <= rule.high) : IsUtf8Continuation(b);
    if (!in_range) return 0;
    invalid = taken + 1;
  }
  return rule.length;
}

char32_t CodePointAt(std::string_view bytes, size_t i, size_t length) {
  const auto lead = static_cast<std::uint8_t>(bytes[i]);
  char32_t cp = lead & (0x7F >> length);
  if (length == 1) return lead;
  for (size_t k = 1; k < length; ++k)
    cp = (cp << 6) | (static_cast<std::uint8_t>(bytes[i + k]) & 0x3F);
  return cp;
}

// A lone surrogate as the reading keeps it: ED A0..BF 80..BF.
bool IsKeptSurrogate(std::string_view text, size_t i) {
  return i + 2 < text.size() && static_cast<std::uint8_t>(text[i]) == 0xED &&
         static_cast<std::uint8_t>(text[i + 1]) >= 0xA0 &&
         static_cast<std::uint8_t>(text[i + 1]) <= 0xBF &&
         IsUtf8Continuation(static_cast<std::uint8_t>(text[i + 2]));
}

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

}  // namespace

void DecodeUtf8(std::string_view bytes, std::u16string& out) {
  out.clear();
  out.reserve(bytes.size());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    size_t invalid = 0;
    const size_t length = ValidSequence(bytes, i, invalid);
    if (length == 0) {
      // The bytes read so far form one maximal invalid subpart: one
      // replacement character for all of them.
      out.push_back(char16_t{kReplacementCharacter});
      i += invalid;
      continue;
    }
    AppendUtf16(out, CodePointAt(bytes, i, length));
    i += length;
  }
}

void AppendValidatedUtf8(std::string_view bytes, std::string& out) {
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    // Most of a report is ASCII: a run of it is copied in one piece.
    const size_t run =
        TextScan::FindNonAscii(reinterpret_cast<const unsigned char*>(bytes.data()) + i, n - i);
    out.append(bytes.data() + i, run);
    i += run;
    if (i == n) break;
    size_t invalid = 0;
    const size_t length = ValidSequence(bytes, i, invalid);
    if (length == 0) {
      out.append(kReplacementUtf8);
      i += invalid;
    } else {
      out.append(bytes.data() + i, length);
      i += length;
    }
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

void AppendWtf8(std::u16string_view text, std::string& out) {
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const size_t run = TextScan::FindNonAsciiUnit(text.data() + i, n - i);
    if (run > 0) {
      const size_t start = out.size();
      out.resize(start + run);
      TextScan::NarrowAscii(text.data() + i, run, out.data() + start);
      i += run;
    }
    if (i == n) break;
    const char32_t cp = TakeCodePoint(text, i);
    ++i;
    if (IsSurrogate(cp)) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      AppendUtf8(out, cp);
    }
  }
}

void AppendValidUtf8(std::string_view text, std::string& out) {
  for (size_t i = 0; i < text.size();) {
    const size_t lead = text.find('\xED', i);
    if (lead == std::string_view::npos) {
      out.append(text.substr(i));
      return;
    }
    out.append(text.substr(i, lead - i));
    if (IsKeptSurrogate(text, lead)) {
      out.append(kReplacementUtf8);
      i = lead + 3;
    } else {
      out.push_back(text[lead]);
      i = lead + 1;
    }
  }
}

std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendValidUtf8(text, out);
  return out;
}

template <typename Out>
static void WidenWtf8Into(std::string_view text, Out& out) {
  using Unit = typename Out::value_type;
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    if (lead < 0x80) {
      out.push_back(static_cast<Unit>(lead));
      ++i;
    } else if (IsKeptSurrogate(text, i)) {
      out.push_back(static_cast<Unit>(CodePointAt(text, i, 3)));
      i += 3;
    } else {
      size_t invalid = 0;
      const size_t length = ValidSequence(text, i, invalid);
      if (length == 0) {
        out.push_back(static_cast<Unit>(kReplacementCharacter));
        i += invalid;
        continue;
      }
      const char32_t cp = CodePointAt(text, i, length);
      if constexpr (sizeof(Unit) == sizeof(char16_t)) {
        AppendUtf16(out, cp);
      } else {
        out.push_back(static_cast<Unit>(cp));
      }
      i += length;
    }
  }
}

std::u16string WidenWtf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  WidenWtf8Into(text, out);
  return out;
}

void AppendWideWtf8(std::string_view text, std::wstring& out) {
  WidenWtf8Into(text, out);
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
