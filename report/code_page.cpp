#include "report/code_page.h"

#include <cstring>

namespace quelmora {

namespace {

constexpr std::string_view kLanguageLabel = "Language:";

struct LanguageCodePage {
  std::string_view language;
  std::uint32_t code_page;
};

// The languages whose Windows ANSI code page is not Windows-1252, by the
// English name a report gives them. Chinese, and the languages written in
// more than one script, are told apart by what the brackets after the name
// say.
constexpr LanguageCodePage kLanguageCodePages[] = {
    {"Japanese", 932},
    {"Korean", 949},
    {"Thai", 874},
    {"Vietnamese", 1258},
    {"Polish", 1250},
    {"Czech", 1250},
    {"Slovak", 1250},
    {"Hungarian", 1250},
    {"Romanian", 1250},
    {"Croatian", 1250},
    {"Slovenian", 1250},
    {"Albanian", 1250},
    {"Russian", 1251},
    {"Ukrainian", 1251},
    {"Bulgarian", 1251},
    {"Belarusian", 1251},
    {"Kazakh", 1251},
    {"Macedonian", 1251},
    {"Greek", 1253},
    {"Turkish", 1254},
    {"Hebrew", 1255},
    {"Arabic", 1256},
    {"Persian", 1256},
    {"Farsi", 1256},  // the name older Windows gives Persian
    {"Urdu", 1256},
    {"Estonian", 1257},
    {"Latvian", 1257},
    {"Lithuanian", 1257},
    // Latin script unless the name says Cyrillic.
    {"Serbian", 1250},
    {"Bosnian", 1250},
    {"Azerbaijani", 1254},
    {"Azeri", 1254},  // the name older Windows gives Azerbaijani
};

bool IsBlankByte(char c) {
  return static_cast<unsigned char>(c) <= 0x20;
}

bool IsLineEndByte(char c) {
  return c == '\r' || c == '\n';
}

std::string_view TrimBytes(std::string_view text) {
  while (!text.empty() && IsBlankByte(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankByte(text.back())) text.remove_suffix(1);
  return text;
}

bool Holds(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

bool IsContinuationByte(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

}  // namespace

std::uint32_t CodePageOfLanguage(std::string_view language) {
  language = TrimBytes(language);
  // "Chinese (Simplified) (Regional Setting: ...)": the name, then the
  // script or country in brackets, then the regional setting.
  if (const size_t regional = language.find("(Regional Setting");
      regional != std::string_view::npos) {
    language = TrimBytes(language.substr(0, regional));
  }
  const size_t bracket = language.find(" (");
  const std::string_view name = language.substr(0, bracket);
  const std::string_view qualifier =
      bracket == std::string_view::npos ? std::string_view() : language.substr(bracket);
  if (name.empty()) return 1252;

  if (name == "Chinese") {
    const bool traditional = Holds(qualifier, "Traditional") || Holds(qualifier, "Taiwan") ||
                             Holds(qualifier, "Hong Kong") || Holds(qualifier, "Macao");
    return traditional ? 950 : 936;
  }
  if (Holds(qualifier, "Cyrillic") &&
      (name == "Serbian" || name == "Bosnian" || name == "Azerbaijani" || name == "Azeri")) {
    return 1251;
  }
  for (const LanguageCodePage& entry : kLanguageCodePages) {
    if (entry.language == name) return entry.code_page;
  }
  return 1252;
}

std::optional<std::string_view> FindLanguageLine(std::string_view bytes) {
  for (size_t at = bytes.find(kLanguageLabel); at != std::string_view::npos;
       at = bytes.find(kLanguageLabel, at + 1)) {
    // Only blanks may stand between the start of the line and the label.
    size_t start = at;
    while (start > 0 && !IsLineEndByte(bytes[start - 1]) && IsBlankByte(bytes[start - 1])) {
      --start;
    }
    if (start > 0 && !IsLineEndByte(bytes[start - 1])) continue;
    const size_t value = at + kLanguageLabel.size();
    size_t end = value;
    while (end < bytes.size() && !IsLineEndByte(bytes[end])) ++end;
    return TrimBytes(bytes.substr(value, end - value));
  }
  return std::nullopt;
}

bool IsUtf8WithHighBytes(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  bool high = false;
  size_t i = 0;
  while (i < n) {
    // Plain ASCII eight bytes at a time: most of a report is.
    if (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, data + i, sizeof word);
      if ((word & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    const unsigned char lead = data[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // The length, and the range of the second byte that rules out overlong
    // forms, surrogates and code points above U+10FFFF.
    size_t length = 0;
    unsigned char low = 0x80, top = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) top = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) top = 0x8F;
    } else {
      return false;
    }
    for (size_t k = 1; k < length; ++k) {
      // Cut short by the end of the bytes: valid so far, but no evidence.
      if (i + k == n) return high;
      const unsigned char b = data[i + k];
      const bool fits = k == 1 ? (b >= low && b <= top) : IsContinuationByte(b);
      if (!fits) return false;
    }
    high = true;
    i += length;
  }
  return high;
}

std::uint32_t ChooseCodePage(std::string_view bytes, CodePageChoice choice) {
  switch (choice.kind) {
    case CodePageChoice::Kind::kSystem:
      return 0;
    case CodePageChoice::Kind::kFixed:
      return choice.code_page;
    case CodePageChoice::Kind::kAuto:
      break;
  }
  if (IsUtf8WithHighBytes(bytes)) return kUtf8CodePage;
  if (const std::optional<std::string_view> language = FindLanguageLine(bytes)) {
    return CodePageOfLanguage(*language);
  }
  return 0;
}

}  // namespace quelmora
