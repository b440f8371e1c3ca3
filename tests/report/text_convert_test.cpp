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

namespace quelmora {
namespace {

using test::Bytes;

// What a decoder gives for bytes that should be UTF-8: the same as
// DecodeUtf8 gives, in UTF-8, appended to what was there.
TEST(AppendValidatedUtf8, ValidStaysAsItIsAndEachInvalidSubpartBecomesOneReplacement) {
  const struct {
    const char* name;
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"ascii", "DirectX 12", "DirectX 12"},
      {"NUL is a character", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"every length", Bytes({'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}),
       "a\u00e9\u20ac\U0001F600"},
      {"last before the surrogates", Bytes({0xED, 0x9F, 0xBF}), "\ud7ff"},
      {"lone continuation", Bytes({'a', 0x80, 'b'}), "a\ufffdb"},
      {"truncated 3-byte", Bytes({0xE2, 0x82, 'b'}), "\ufffdb"},
      {"truncated at end", Bytes({'a', 0xE2, 0x82}), "a\ufffd"},
      {"lead followed by a lead", Bytes({0xC3, 0xC3, 0xA9}), "\ufffd\u00e9"},
      {"overlong", Bytes({0xC0, 0xAF}), "\ufffd\ufffd"},
      // A UTF-8 file cannot smuggle in the form the reading keeps a lone
      // surrogate of a UTF-16 report in.
      {"encoded surrogate", Bytes({0xED, 0xA0, 0x80}), "\ufffd\ufffd\ufffd"},
      {"above U+10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80}), "\ufffd\ufffd\ufffd\ufffd"},
      {"invalid lead", Bytes({0xFF}), "\ufffd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = "kept ";
    AppendValidatedUtf8(c.bytes, out);
    EXPECT_EQ(out, "kept " + c.expected);
    EXPECT_EQ(out.substr(5), ToUtf8(DecodeUtf8(c.bytes)));
  }
}

// ASCII is copied a run at a time: a sequence at any place of a long run
// is checked all the same.
TEST(AppendValidatedUtf8, EveryPlaceOfALongRun) {
  const struct {
    const char* name;
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"two bytes", "\xC3\xA9", "\xC3\xA9"},
      {"four bytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"a lone high byte", "\xE9", "\xEF\xBF\xBD"},
      {"an encoded surrogate", "\xED\xB0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  constexpr size_t kLength = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t place = 0; place + c.bytes.size() <= kLength; ++place) {
      SCOPED_TRACE(place);
      const std::string after(kLength - place - c.bytes.size(), 'a');
      std::string out;
      AppendValidatedUtf8(std::string(place, 'a') + c.bytes + after, out);
      EXPECT_EQ(out, std::string(place, 'a') + c.expected + after);
    }
  }
}

// The reading's text from UTF-16: a lone surrogate kept in three bytes of
// its own and given back exactly; written out for others as U+FFFD.
TEST(Wtf8, LoneSurrogatesAreKeptAndGivenBackExactly) {
  const struct {
    const char* name;
    std::u16string text;
    std::string kept;
  } cases[] = {
      {"empty", u"", ""},
      {"ascii", u"DirectX 12", "DirectX 12"},
      {"two and three bytes", u"a\u00e9\u20ac", "a\xC3\xA9\xE2\x82\xAC"},
      {"pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"lone high", {0xD800, u'x'}, "\xED\xA0\x80x"},
      {"lone high at the end", {u'x', 0xDBFF}, "x\xED\xAF\xBF"},
      {"lone low", {u'x', 0xDC00}, "x\xED\xB0\x80"},
      {"highest lone low", {0xDFFF}, "\xED\xBF\xBF"},
      {"low before high", {0xDC00, 0xD800}, "\xED\xB0\x80\xED\xA0\x80"},
      {"two highs, then a low", {0xD800, 0xD83D, 0xDE00}, "\xED\xA0\x80\xF0\x9F\x98\x80"},
      {"a long ASCII run, then a lone one",
       std::u16string(u"abcdefghijklmnopqrstuvwxyz") + char16_t{0xDC01},
       "abcdefghijklmnopqrstuvwxyz\xED\xB0\x81"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string kept = "x";
    AppendWtf8(c.text, kept);
    EXPECT_EQ(kept, "x" + c.kept);
    EXPECT_EQ(WidenWtf8ToUtf16(c.kept), c.text);
    // For others: U+FFFD, as ToUtf8 has it.
    EXPECT_EQ(ValidUtf8(c.kept), ToUtf8(c.text));
    std::string valid = "y";
    AppendValidUtf8(c.kept, valid);
    EXPECT_EQ(valid, "y" + ToUtf8(c.text));
    // For the window, unit for unit where wchar_t is UTF-16.
    std::wstring wide = L"w";
    AppendWideWtf8(c.kept, wide);
    EXPECT_EQ(wide, L"w" + ToWide(c.text));
  }
}

// What the reading never writes is no surrogate: widened as UTF-8 would
// be, and left as it is for others.
TEST(Wtf8, WhatTheReadingNeverWritesIsReadAsUtf8) {
  const struct {
    const char* name;
    std::string text;
    std::u16string wide;
    std::string valid;
  } cases[] = {
      {"U+D7FF starts like a surrogate", "\xED\x9F\xBF", u"\uD7FF", "\xED\x9F\xBF"},
      {"0xED cut short", "\xED\xA0", u"\uFFFD\uFFFD", "\xED\xA0"},
      {"0xED at the end", "a\xED", u"a\uFFFD", "a\xED"},
      {"a lone continuation", "\x80", u"\uFFFD", "\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WidenWtf8ToUtf16(c.text), c.wide);
    EXPECT_EQ(ValidUtf8(c.text), c.valid);
  }
}

}  // namespace
}  // namespace quelmora
