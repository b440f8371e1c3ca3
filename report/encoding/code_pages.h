// The code pages a report is read in, one row each: what every part of the
// reading needs to know of one. The language table (which code page a
// report's "Language:" line names), the converters outside Windows (by
// iconv's name) and the place a piece of bytes may be cut all read it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quelmora {

struct CodePageRow {
  std::uint32_t number;
  // iconv's name; empty for "CP" and the number.
  std::string_view iconv_name;
  // Every byte below 0x30 is a character of its own, never part of a
  // longer one: a piece of bytes may be cut after it.
  bool cut_below_0x30;
  // Characters may take two bytes (Chinese, Japanese, Korean).
  bool double_byte;
  // The languages whose Windows ANSI code page it is, by the English names
  // a report gives them. Chinese, and the languages written in more than
  // one script, are told apart by what the brackets after the name say
  // (CodePageOfLanguage); every language not named here has 1252.
  std::array<std::string_view, 10> languages;
};

inline constexpr CodePageRow kCodePages[] = {
    {874, "", true, false, {"Thai"}},
    {932, "", true, true, {"Japanese"}},
    {936, "", true, true, {}},  // Chinese (Simplified)
    {949, "", true, true, {"Korean"}},
    {950, "", true, true, {}},  // Chinese (Traditional)
    {1250,
     "",
     true,
     false,
     // Serbian and Bosnian in their Latin script.
     {"Polish", "Czech", "Slovak", "Hungarian", "Romanian", "Croatian", "Slovenian", "Albanian",
      "Serbian", "Bosnian"}},
    {1251,
     "",
     true,
     false,
     {"Russian", "Ukrainian", "Bulgarian", "Belarusian", "Kazakh", "Macedonian"}},
    {1252, "", true, false, {}},
    {1253, "", true, false, {"Greek"}},
    // Azerbaijani in its Latin script; "Azeri" is the name older Windows
    // gives it.
    {1254, "", true, false, {"Turkish", "Azerbaijani", "Azeri"}},
    {1255, "", true, false, {"Hebrew"}},
    // "Farsi" is the name older Windows gives Persian.
    {1256, "", true, false, {"Arabic", "Persian", "Farsi", "Urdu"}},
    {1257, "", true, false, {"Estonian", "Latvian", "Lithuanian"}},
    {1258, "", true, false, {"Vietnamese"}},
    {65001, "UTF-8", true, false, {}},
    // Code pages no report's language names, which --code-page may ask
    // for: Windows numbers for standards that iconv knows by their names.
    {20127, "ASCII", false, false, {}},
    {20866, "KOI8-R", false, false, {}},
    {21866, "KOI8-U", false, false, {}},
    {10000, "MACINTOSH", false, false, {}},
    {51932, "EUC-JP", false, false, {}},
    {51949, "EUC-KR", false, false, {}},
    {54936, "GB18030", false, false, {}},
};

// The row of a code page, or null for one not in the table.
constexpr const CodePageRow* FindCodePage(std::uint32_t number) {
  for (const CodePageRow& row : kCodePages) {
    if (row.number == number) return &row;
  }
  return nullptr;
}

// Windows' code page number for UTF-8.
inline constexpr std::uint32_t kUtf8CodePage = 65001;

}  // namespace quelmora
