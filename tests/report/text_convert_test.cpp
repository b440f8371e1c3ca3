#include "report/encoding/text_convert.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/report/test_support.h"

namespace quelmora {
namespace {

using test::Bytes;

TEST(DecodeUtf8, ValidSequencesOfEveryLength) {
  const struct {
    const char* name;
    std::string bytes;
    std::u16string expected;
  } cases[] = {
      {"empty", "", u""},
      {"ascii", "DirectX 12", u"DirectX 12"},
      {"NUL is a character", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"two-byte", Bytes({0xC3, 0xA9}), u"\u00e9"},
      {"lowest two-byte", Bytes({0xC2, 0x80}), u"\u0080"},
      {"three-byte", Bytes({0xE2, 0x82, 0xAC}), u"\u20ac"},
      {"lowest three-byte", Bytes({0xE0, 0xA0, 0x80}), u"\u0800"},
      {"last before the surrogates", Bytes({0xED, 0x9F, 0xBF}), u"\ud7ff"},
      {"highest three-byte", Bytes({0xEF, 0xBF, 0xBF}), u"\uffff"},
      {"astral", Bytes({0xF0, 0x9F, 0x98, 0x80}), u"\U0001F600"},
      {"lowest four-byte", Bytes({0xF0, 0x90, 0x80, 0x80}), u"\U00010000"},
      {"highest code point", Bytes({0xF4, 0x8F, 0xBF, 0xBF}), u"\U0010FFFF"},
      {"mixed", Bytes({'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80, 'z'}),
       u"a\u00e9\u20ac\U0001F600z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeUtf8(c.bytes), c.expected);
  }
}

TEST(DecodeUtf8, InvalidSequencesBecomeOneReplacementPerMaximalSubpart) {
  const struct {
    const char* name;
    std::string bytes;
    std::u16string expected;
  } cases[] = {
      {"lone continuation", Bytes({'a', 0x80, 'b'}), u"a\ufffdb"},
      {"truncated 3-byte", Bytes({0xE2, 0x82, 'b'}), u"\ufffdb"},
      {"truncated at end", Bytes({'a', 0xE2, 0x82}), u"a\ufffd"},
      {"truncated 4-byte at end", Bytes({0xF0, 0x9F, 0x98}), u"\ufffd"},
      {"lead followed by a lead", Bytes({0xC3, 0xC3, 0xA9}), u"\ufffd\u00e9"},
      {"overlong", Bytes({0xC0, 0xAF}), u"\ufffd\ufffd"},
      {"overlong three-byte", Bytes({0xE0, 0x80, 0xAF}), u"\ufffd\ufffd\ufffd"},
      {"encoded surrogate", Bytes({0xED, 0xA0, 0x80}), u"\ufffd\ufffd\ufffd"},
      {"above U+10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80}), u"\ufffd\ufffd\ufffd\ufffd"},
      {"invalid lead", Bytes({0xFF}), u"\ufffd"},
      {"five-byte lead", Bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), u"\ufffd\ufffd\ufffd\ufffd\ufffd"},
      {"astral", Bytes({0xF0, 0x9F, 0x98, 0x80}), u"\U0001F600"},
      {"two-byte", Bytes({0xC3, 0xA9}), u"\u00e9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeUtf8(c.bytes), c.expected);
  }
}

// The decoder reuses the room of the string it is given, and leaves none
// of its old content.
TEST(DecodeUtf8, ReplacesWhatTheStringHeld) {
  std::u16string out = u"left over from a longer text";
  DecodeUtf8("ab", out);
  EXPECT_EQ(out, u"ab");
  DecodeUtf8("", out);
  EXPECT_EQ(out, u"");
}

TEST(ToUtf8, PairsJoinAndLoneSurrogatesBecomeReplacement) {
  const struct {
    const char* name;
    std::u16string text;
    std::string expected;
  } cases[] = {
      {"empty", u"", ""},
      {"ascii", u"DirectX 12", "DirectX 12"},
      {"two- and three-byte", u"a\u00e9\u20ac", "a\xC3\xA9\xE2\x82\xAC"},
      {"edges of the lengths", u"\u007f\u0080\u07ff\u0800\uffff",
       "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
      {"pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"highest pair", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
      {"lone high", {0xD800, u'x'}, "\xEF\xBF\xBDx"},
      {"lone high at the end", {u'x', 0xDBFF}, "x\xEF\xBF\xBD"},
      {"lone low", {u'x', 0xDC00}, "x\xEF\xBF\xBD"},
      {"low before high", {0xDC00, 0xD800}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"two highs, then a low", {0xD800, 0xD83D, 0xDE00}, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ToUtf8(c.text), c.expected);
  }
}

// Every valid UTF-8 text comes back as it was.
TEST(ToUtf8, ValidUtf8SurvivesTheWayThroughUtf16) {
  const std::string texts[] = {
      "",
      "plain",
      "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
      "\xF4\x8F\xBF\xBF\xEF\xBF\xBF\xED\x9F\xBF\xEE\x80\x80",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ToUtf8(DecodeUtf8(text)), text);
  }
}

// The literals say what wchar_t holds: UTF-16 on Windows, one code point a
// unit elsewhere.
TEST(WideText, ToAndFromUtf16) {
  const struct {
    const char* name;
    std::u16string utf16;
    std::wstring wide;
  } cases[] = {
      {"empty", u"", L""},
      {"ascii", u"dxdiag.exe /t", L"dxdiag.exe /t"},
      {"bmp", u"\u00fc\u00df \u65e5\u672c", L"\u00fc\u00df \u65e5\u672c"},
      {"pair", u"a\U0001F600b", L"a\U0001F600b"},
      {"highest pair", u"\U0010FFFF", L"\U0010FFFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ToWide(c.utf16), c.wide);
    EXPECT_EQ(FromWide(c.wide), c.utf16);
  }
}

// An unpaired surrogate keeps its value both ways.
TEST(WideText, LoneSurrogatesKeepTheirValue) {
  const std::u16string cases[] = {{0xD800}, {u'x', 0xDFFF}, {0xDC00, 0xD800}};
  for (const std::u16string& text : cases) {
    SCOPED_TRACE(ToUtf8(text));
    const std::wstring wide = ToWide(text);
    ASSERT_EQ(wide.size(), text.size());
    for (size_t i = 0; i < text.size(); ++i) EXPECT_EQ(static_cast<char32_t>(wide[i]), text[i]);
    EXPECT_EQ(FromWide(wide), text);
  }
}

TEST(WideText, WidenAndNarrowGoThroughUtf8) {
  const struct {
    const char* name;
    std::string utf8;
    std::wstring wide;
  } cases[] = {
      {"empty", "", L""},
      {"path", "C:\\temp\\~10.tmp", L"C:\\temp\\~10.tmp"},
      {"non-ascii", "dir \xC3\xBC\xC3\x9F \xE6\x97\xA5\xE6\x9C\xAC",
       L"dir \u00fc\u00df \u65e5\u672c"},
      {"astral", "\xF0\x9F\x98\x80", L"\U0001F600"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Widen(c.utf8), c.wide);
    EXPECT_EQ(Narrow(c.wide), c.utf8);
  }
  EXPECT_EQ(Widen(Bytes({'a', 0xFF, 'b'})), L"a\ufffdb");
  EXPECT_EQ(Narrow(std::wstring{L'a', static_cast<wchar_t>(0xD800)}), "a\xEF\xBF\xBD");
}

}  // namespace
}  // namespace quelmora
