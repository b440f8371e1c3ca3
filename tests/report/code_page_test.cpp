// The code page of a report without a byte-order mark: chosen by its bytes
// and its "Language:" line, or given; and decoded as Windows decodes it.
#include "report/encoding/code_page.h"

#include <gtest/gtest.h>

#include <string>

#include "report/encoding/decode.h"
#include "tests/report/test_support.h"

namespace quelmora {
namespace {

using test::Bytes;

TEST(CodePageOfLanguage, EachLanguageItsWindowsCodePage) {
  const struct {
    const char* language;
    std::uint32_t code_page;
  } cases[] = {
      {"Japanese (Regional Setting: Japanese)", 932},
      {"Chinese (Simplified) (Regional Setting: Chinese (Simplified))", 936},
      {"Chinese (Traditional) (Regional Setting: Chinese (Traditional))", 950},
      {"Korean (Regional Setting: Korean)", 949},
      {"Thai (Regional Setting: Thai)", 874},
      {"Vietnamese (Regional Setting: Vietnamese)", 1258},
      {"Polish (Regional Setting: Polish)", 1250},
      {"Czech", 1250},
      {"Hungarian (Regional Setting: Hungarian)", 1250},
      {"Serbian (Latin) (Regional Setting: Serbian (Latin))", 1250},
      {"Bosnian (Latin)", 1250},
      {"Russian (Regional Setting: Russian)", 1251},
      {"Ukrainian", 1251},
      {"Serbian (Cyrillic) (Regional Setting: Serbian (Cyrillic))", 1251},
      {"Macedonian (Regional Setting: Macedonian)", 1251},
      {"Greek (Regional Setting: Greek)", 1253},
      {"Turkish (Regional Setting: Turkish)", 1254},
      {"Azerbaijani (Latin)", 1254},
      {"Hebrew", 1255},
      {"Arabic (Regional Setting: Arabic)", 1256},
      {"Persian", 1256},
      {"Estonian", 1257},
      {"Lithuanian (Regional Setting: Lithuanian)", 1257},
      // Every other language, and a line that names none.
      {"English (Regional Setting: English)", 1252},
      {"German (Regional Setting: German)", 1252},
      {"Russianish", 1252},
      {"", 1252},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    EXPECT_EQ(CodePageOfLanguage(c.language), c.code_page);
  }
}

TEST(ChooseCodePage, AutoTakesUtf8ThenTheLanguageLineThenTheSystem) {
  const std::string russian = "                 Language: Russian (Regional Setting: Russian)\r\n";
  const struct {
    const char* name;
    std::string bytes;
    std::uint32_t code_page;  // 0: the system's
  } cases[] = {
      {"valid UTF-8 with a high byte", russian + "\xC2\xAE\n", kUtf8CodePage},
      {"UTF-8 cut short at the end still counts", "\xC2\xAE \xE2\x82", kUtf8CodePage},
      {"but a lone high byte at the end is no evidence", "a \xE9", 0},
      {"ASCII only says nothing: the language", russian + "plain", 1251},
      {"not UTF-8: the language", russian + "\xCC\xFB\xF8\xFC", 1251},
      {"an overlong form is not UTF-8", russian + "\xC0\xAF", 1251},
      {"a surrogate is not UTF-8", russian + "\xED\xA0\x80", 1251},
      {"the first Language line counts", "Language: Polish\nLanguage: Greek\n\xB3", 1250},
      {"Language: must start its line", "Preferred Language: Greek\n\xE9", 0},
      {"no Language line: the system's", "Operating System: x\n\xE9", 0},
      {"nothing at all", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChooseCodePage(c.bytes, CodePageChoice::Auto()).code_page, c.code_page);
  }
  EXPECT_EQ(ChooseCodePage(russian, CodePageChoice::System()).code_page, 0u);
  EXPECT_EQ(ChooseCodePage(russian + "\xC2\xAE", CodePageChoice::Fixed(1253)).code_page, 1253u);
}

TEST(DecodeCodePage, EachCodePageAsWindowsDecodesIt) {
  const struct {
    std::uint32_t code_page;
    std::string bytes;
    std::string text;
  } cases[] = {
      {1251, Bytes({0xCC, 0xFB, 0xF8, 0xFC}), "Мышь"},
      {1250, "G\xB3o\x9Cniki", "Głośniki"},
      {932, "\x83X\x83s\x81[\x83J\x81[", "スピーカー"},
      {936, "\xD1\xEF\xC9\xF9\xC6\xF7", "扬声器"},
      {949, "\xBD\xBA\xC7\xC7\xC4\xBF", "스피커"},
      {950, "\xB1M\xB7~\xAA\xA9", "專業版"},
      {1254, "Hoparl\xF6r", "Hoparlör"},
      {1252, "\x80\x81\xAE", "\u20AC\u0081\u00AE"},
      {kUtf8CodePage, "\xC2\xAE", "\u00AE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code_page);
    std::string text;
    CodePageDecoder().Decode(c.bytes, c.code_page, text);
    EXPECT_EQ(text, c.text);
  }
  // The decoder appends: what the string held stays before it, and one
  // decoder serves piece after piece.
  std::string text = "before ";
  CodePageDecoder decoder;
  decoder.Decode("\xCC", 1251, text);
  decoder.Decode("\xFB", 1251, text);
  decoder.Decode("\x83X", 932, text);
  EXPECT_EQ(text, "before Мыス");
}

// A single-byte code page copies a run of ASCII whole: a high byte at any
// place of a long run still gets its own character.
TEST(DecodeCodePage, AHighByteAtEveryPlaceOfASingleByteCodePage) {
  const struct {
    std::uint32_t code_page;
    unsigned char byte;
    std::string character;
  } cases[] = {
      {1251, 0xCC, "М"}, {1251, 0x80, "Ђ"},    {1250, 0xB3, "ł"},
      {1253, 0xC1, "Α"}, {1252, 0x7F, "\x7F"}, {1252, 0xFF, "ÿ"},
  };
  constexpr size_t kLength = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code_page << " " << static_cast<int>(c.byte));
    for (size_t place = 0; place < kLength; ++place) {
      SCOPED_TRACE(place);
      std::string bytes(kLength, 'a');
      bytes[place] = static_cast<char>(c.byte);
      std::string text;
      CodePageDecoder().Decode(bytes, c.code_page, text);
      EXPECT_EQ(text,
                std::string(place, 'a') + c.character + std::string(kLength - place - 1, 'a'));
    }
  }
}

TEST(DecodeCodePage, ABytesThatCannotBeDecodedBecomesTheReplacementCharacter) {
  const struct {
    const char* name;
    std::uint32_t code_page;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"a lead byte at the end", 932, "a\x83", "a\uFFFD"},
      {"a lead byte before a line end", 936, "\xD1\n", "\uFFFD\n"},
      {"the byte after a bad lead byte is read anew", 949,
       "\xFF"
       "a",
       "\uFFFDa"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    CodePageDecoder().Decode(c.bytes, c.code_page, text);
    EXPECT_EQ(text, c.text);
  }
}

TEST(TextDecoder, TheChoiceReadsOnlyWhatHasNoMark) {
  const std::string unmarked = "Language: Russian\n" + Bytes({0xCC, 0xFB, 0xF8, 0xFC});
  EXPECT_EQ(test::DecodeWholeText(unmarked, CodePageChoice::Auto()), "Language: Russian\nМышь");
  EXPECT_EQ(test::DecodeWholeText(unmarked, CodePageChoice::Fixed(1251)),
            "Language: Russian\nМышь");
  // A mark decides whatever was chosen; the text still ends at its NUL.
  EXPECT_EQ(test::DecodeWholeText("\xEF\xBB\xBF\xC2\xAE", CodePageChoice::Fixed(1251)), "\u00AE");
  EXPECT_EQ(test::DecodeWholeText(unmarked + std::string("\0\xC2\xAE", 3), CodePageChoice::Auto()),
            "Language: Russian\nМышь");
#ifndef _WIN32
  // Where there is no Windows, the system's code page is Windows-1252.
  EXPECT_EQ(test::DecodeWholeText(unmarked, CodePageChoice::System()),
            "Language: Russian\n\u00CC\u00FB\u00F8\u00FC");
#endif
}

TEST(IsCodePageKnown, TheCodePagesReportsAreWrittenIn) {
  for (std::uint32_t code_page : {874u, 932u, 936u, 949u, 950u, 1250u, 1251u, 1252u, 1253u, 1254u,
                                  1255u, 1256u, 1257u, 1258u, kUtf8CodePage}) {
    EXPECT_TRUE(IsCodePageKnown(code_page)) << code_page;
  }
  EXPECT_FALSE(IsCodePageKnown(12345));
}

// UTF-8 is checked many bytes at a time: a character of several bytes, or
// a byte that cannot start one, at any place of a long ASCII run decides.
TEST(ChooseCodePage, UTF8CheckedAtEveryPlace) {
  const struct {
    const char* name;
    std::string bytes;
    std::uint32_t code_page;
  } cases[] = {
      {"two bytes", "\xC3\xA9", kUtf8CodePage},
      {"four bytes", "\xF0\x9F\x98\x80", kUtf8CodePage},
      {"a lone high byte", "\xE9", 0},
      {"a lead byte before ASCII",
       "\xC3"
       "a",
       0},
      {"a trail byte alone", "\x80", 0},
  };
  constexpr size_t kLength = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t place = 0; place + c.bytes.size() <= kLength; ++place) {
      SCOPED_TRACE(place);
      std::string bytes(kLength, 'a');
      bytes.replace(place, c.bytes.size(), c.bytes);
      EXPECT_EQ(ChooseCodePage(bytes, CodePageChoice::Auto()).code_page, c.code_page);
    }
  }
}

}  // namespace
}  // namespace quelmora

namespace quelmora {
namespace {

// The choice is the same however the bytes come in pieces: a label, a
// language or a UTF-8 sequence split between two.
TEST(CodePageScan, PiecesGiveTheChoiceOfTheWhole) {
  const std::string inputs[] = {
      "System Information\n   Language: Russian (Regional Setting: Russian)\n\xCC\xFB",
      "x\r\n\tLanguage: Greek\r\nmore \xE9",
      "Preferred Language: Greek\nLanguage: Polish\n\xB3",
      "\xC2\xAE Language: Japanese\n",
      "ab\nLanguage:Thai",
      "plain \xE2\x82\xAC text\n  Language: Korean\n",
      "a \xE2\x82",
  };
  for (const std::string& bytes : inputs) {
    SCOPED_TRACE(bytes);
    const std::uint32_t whole = ChooseCodePage(bytes, CodePageChoice::Auto()).code_page;
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
      for (size_t second = cut; second <= bytes.size(); second += 3) {
        CodePageScan scan;
        scan.Feed(std::string_view(bytes).substr(0, cut));
        scan.Feed(std::string_view(bytes).substr(cut, second - cut));
        scan.Feed(std::string_view(bytes).substr(second));
        EXPECT_EQ(scan.Choice(), whole) << "cut at " << cut << " and " << second;
      }
    }
  }
}

}  // namespace
}  // namespace quelmora

namespace quelmora {
namespace {

// A report's bytes are read by its Language line, but a Chinese Windows
// whose display language is English writes "Language: English" and its
// text in GBK: there, and only there, a detector is asked.
TEST(ChooseCodePage, ADetectorIsAskedOnlyOfPlainDoubleByteText) {
  const std::string gbk = test::ReadFixture("gbk-with-english-language.gbk");
  ASSERT_FALSE(gbk.empty());
  const ChosenCodePage chosen = ChooseCodePage(gbk, CodePageChoice::Auto());
#ifdef _WIN32
  // The system's detection; Wine's does not detect, and the language's
  // code page stands.
  if (chosen.reason != CodePageReason::kDetector) {
    EXPECT_EQ(chosen.code_page, 1252u);
    EXPECT_EQ(chosen.reason, CodePageReason::kLanguageLine);
  } else {
    EXPECT_EQ(chosen.code_page, 936u);
  }
#else
  EXPECT_EQ(chosen.code_page, 936u);
  EXPECT_EQ(chosen.reason, CodePageReason::kDetector);
#endif

  const std::string german =
      "Language: German (Regional Setting: German)\n"
      "Beschreibung: Lautsprecher f\xFCr Ger\xE4te, Stra\xDF"
      "e\n"
      "Ger\xE4t \xFC"
      "ber Ger\xE4t, \xE4\xF6\xFC\xC4\xD6\xDC\xDF\n";
  const struct {
    const char* name;
    std::string bytes;
    ChosenCodePage chosen;
  } cases[] = {
      {"a single-byte text stays in its language's code page",
       german,
       {1252, CodePageReason::kLanguageLine}},
      {"a double-byte language needs no second opinion",
       "Language: Chinese (Simplified)\n" + gbk.substr(gbk.find("Card name")),
       {936, CodePageReason::kLanguageLine}},
      {"no Language line: the system's",
       "Card name: \xD3\xA2\xCC\xD8\xB6\xFB\n",
       {0, CodePageReason::kSystem}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ChosenCodePage got = ChooseCodePage(c.bytes, CodePageChoice::Auto());
    EXPECT_EQ(got.code_page, c.chosen.code_page);
    EXPECT_EQ(got.reason, c.chosen.reason);
  }
}

// The rules of the four double-byte code pages that decide whether the
// detector is asked at all.
TEST(DoubleByteCheck, HighBytesThatPairUpAsTheCodePageWrites) {
  auto plain = [](const std::string& bytes, std::uint32_t code_page) {
    DoubleByteCheck check;
    check.Feed(bytes);
    return check.Plain(code_page);
  };
  std::string pairs;
  for (int i = 0; i < 8; ++i) pairs += "\xB5\xE7 ";  // GBK, Big5 and UHC alike
  EXPECT_TRUE(plain(pairs, 936));
  EXPECT_TRUE(plain(pairs, 950));
  EXPECT_TRUE(plain(pairs, 949));
  EXPECT_FALSE(plain(pairs.substr(0, 7 * 3), 936)) << "a few pairs may be chance";
  EXPECT_FALSE(plain(pairs + "\xE9 ", 936)) << "a lead byte before a space breaks the rules";
  EXPECT_FALSE(plain(pairs + "\x81\x80", 950)) << "0x80 ends no Big5 character";
  std::string katakana;
  for (int i = 0; i < 20; ++i) katakana += "\xB1";  // half-width, a byte each
  EXPECT_FALSE(plain(katakana + pairs, 932)) << "more bytes alone than pairs";
}

}  // namespace
}  // namespace quelmora
