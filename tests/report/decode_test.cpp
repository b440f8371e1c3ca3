#include "report/encoding/decode.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/report/test_support.h"

namespace quelmora {
namespace {

using test::Bytes;

TEST(DecodeReportText, ByteOrderMarkChoosesTheEncodingAndIsDropped) {
  const struct {
    const char* name;
    std::string bytes;
    std::u16string expected;
  } cases[] = {
      {"utf-16le", Bytes({0xFF, 0xFE, 'A', 0, 0xAC, 0x20}), u"A\u20ac"},
      {"utf-16be", Bytes({0xFE, 0xFF, 0, 'A', 0x20, 0xAC}), u"A\u20ac"},
      {"utf-8", Bytes({0xEF, 0xBB, 0xBF, 'A', 0xE2, 0x82, 0xAC}), u"A\u20ac"},
      {"mark alone", Bytes({0xFF, 0xFE}), u""},
      {"utf-16le odd last byte", Bytes({0xFF, 0xFE, 'A', 0, 'B'}), u"A"},
      {"utf-16be odd last byte", Bytes({0xFE, 0xFF, 0, 'A', 0}), u"A"},
      {"utf-16 lone surrogate kept", Bytes({0xFF, 0xFE, 0x00, 0xD8, 'x', 0}), u"\xd800x"},
      {"half a utf-8 mark is ansi", Bytes({0xEF, 0xBB, 'x'}), u"\u00ef\u00bbx"},
      {"empty", Bytes({}), u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeReportText(c.bytes), c.expected);
  }
}

TEST(DecodeReportText, TextEndsAtTheFirstNul) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"ansi", Bytes({'a', 'b', 0, 'c'})},
      {"utf-8", Bytes({0xEF, 0xBB, 0xBF, 'a', 'b', 0, 'c'})},
      {"utf-16le", Bytes({0xFF, 0xFE, 'a', 0, 'b', 0, 0, 0, 'c', 0})},
      {"utf-16be", Bytes({0xFE, 0xFF, 0, 'a', 0, 'b', 0, 0, 0, 'c'})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeReportText(c.bytes), u"ab");
  }
}

#ifndef _WIN32
// Builds that do not run on Windows read unmarked reports as Windows-1252.
TEST(DecodeAnsi, Windows1252WithTheUnassignedBytesAsControls) {
  EXPECT_EQ(DecodeAnsi(Bytes({0x80, 0x9F, 0xAE, 0xE9, 0xFF})), u"\u20ac\u0178\u00ae\u00e9\u00ff");
  EXPECT_EQ(DecodeAnsi(Bytes({0x81, 0x8D, 0x8F, 0x90, 0x9D})), u"\u0081\u008d\u008f\u0090\u009d");
}

// ASCII is decoded many bytes at a time: a high byte at any place of a long
// run still gets its own character.
TEST(DecodeAnsi, AHighByteAtEveryPlace) {
  const struct {
    unsigned char byte;
    char16_t unit;
  } cases[] = {{0x80, u'\u20ac'},
               {0x81, u'\u0081'},
               {0xE9, u'\u00e9'},
               {0xFF, u'\u00ff'},
               {0x7F, u'\u007f'}};
  constexpr size_t kLength = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.byte);
    for (size_t place = 0; place < kLength; ++place) {
      SCOPED_TRACE(place);
      std::string bytes(kLength, 'a');
      bytes[place] = static_cast<char>(c.byte);
      std::u16string expected(kLength, u'a');
      expected[place] = c.unit;
      EXPECT_EQ(DecodeAnsi(bytes), expected);
    }
  }
}
#endif

}  // namespace
}  // namespace quelmora
