// Every version of the fast paths the build has, through one table of cases
// per function: the versions a build does not ship are held here as
// closely as the one it does.
#include "report/text_scan/text_scan.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quelmora {
namespace {

#ifdef __SSE2__
using EveryScan = ::testing::Types<PlainScan, WordScan, Sse2Scan>;
#else
using EveryScan = ::testing::Types<PlainScan, WordScan>;
#endif

class ScanNames {
 public:
  template <typename Scan>
  static std::string GetName(int) {
    return Scan::kName;
  }
};

template <typename Scan>
class TextScanTest : public ::testing::Test {};
TYPED_TEST_SUITE(TextScanTest, EveryScan, ScanNames);

// Texts of every length up to a few blocks of the widest version, each
// with one byte or unit of a kind at every place, in a buffer of exactly that
// size, so that a version that reads past the end is caught by the
// sanitizers. `check` gets the text, the place of the unit (or the size
// for none) and the name of the kind.
constexpr size_t kLongest = 40;

template <typename Unit, typename Check>
void AtEveryPlace(Unit filler, Unit unit, Check check) {
  for (size_t size = 0; size <= kLongest; ++size) {
    for (size_t place = 0; place <= size; ++place) {
      SCOPED_TRACE("size " + std::to_string(size) + ", place " + std::to_string(place));
      auto text = std::make_unique<Unit[]>(size);
      for (size_t i = 0; i < size; ++i) text[i] = i == place ? unit : filler;
      check(text.get(), size, place);
    }
  }
}

TYPED_TEST(TextScanTest, FindLineEndFindsTheFirstCrLfOrNul) {
  const struct {
    const char* name;
    unsigned char byte;
    bool ends_line;
  } cases[] = {
      {"CR", '\r', true},
      {"LF", '\n', true},
      {"NUL", '\0', true},
      {"tab", '\t', false},
      {"the byte after CR", 0x0E, false},
      {"the byte before CR", 0x0C, false},
      {"the byte after LF", 0x0B, false},
      {"the byte below 0x20", 0x1F, false},
      {"CR with the high bit", 0x8D, false},
      {"LF with the high bit", 0x8A, false},
      {"NUL with the high bit", 0x80, false},
      {"a lead byte", 0xE2, false},
      {"the highest byte", 0xFF, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const int filler : {int{'a'}, 0xC3, 0xFF}) {
      SCOPED_TRACE(static_cast<int>(filler));
      AtEveryPlace<char>(static_cast<char>(filler), static_cast<char>(c.byte),
                         [&](const char* text, size_t size, size_t place) {
                           const size_t expected = c.ends_line ? place : size;
                           EXPECT_EQ(TypeParam::FindLineEnd(text, size), expected);
                         });
    }
  }
}

TYPED_TEST(TextScanTest, FindLineEndStopsAtTheFirstOfSeveral) {
  const std::string text = "abcdefghijklmno\npqrstuvwxyz\r\n";
  EXPECT_EQ(TypeParam::FindLineEnd(text.data(), text.size()), 15u);
  EXPECT_EQ(TypeParam::FindLineEnd(text.data() + 16, text.size() - 16), 11u);
}

TYPED_TEST(TextScanTest, FindNonAsciiAndWidenAsciiStopAtTheFirstHighByte) {
  for (const unsigned char byte : {0x80, 0x81, 0xC3, 0xFF, 0x7F, 0x00, 0x0A}) {
    SCOPED_TRACE(static_cast<int>(byte));
    const bool high = byte >= 0x80;
    AtEveryPlace<unsigned char>(
        'a', byte, [&](const unsigned char* bytes, size_t size, size_t place) {
          const size_t expected = high ? place : size;
          EXPECT_EQ(TypeParam::FindNonAscii(bytes, size), expected);
          std::vector<char16_t> wide(size, u'?');
          ASSERT_EQ(TypeParam::WidenAscii(bytes, size, wide.data()), expected);
          for (size_t i = 0; i < expected; ++i) ASSERT_EQ(wide[i], bytes[i]) << i;
          // Into exactly `size` bytes: a copy past them is caught.
          auto copy = std::make_unique<char[]>(size);
          ASSERT_EQ(TypeParam::CopyAscii(bytes, size, copy.get()), expected);
          for (size_t i = 0; i < expected; ++i)
            ASSERT_EQ(copy[i], static_cast<char>(bytes[i])) << i;
        });
  }
}

TYPED_TEST(TextScanTest, FindNonAsciiUnitStopsAtTheFirstUnitAboveAscii) {
  const struct {
    char16_t unit;
    bool high;
  } cases[] = {
      {u'\x7F', false},  {u'\0', false},    {u'\n', false},           {u'\u0080', true},
      {u'\u00FF', true}, {u'\u0100', true}, {u'\u0141', true},  // a low byte that is ASCII
      {u'\u8000', true}, {u'\uFF80', true}, {char16_t{0xD800}, true}, {char16_t{0xDFFF}, true},
      {u'\uFFFF', true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.unit));
    for (const char16_t filler : {u'a', u'\x7F', u'\0'}) {
      AtEveryPlace<char16_t>(filler, c.unit, [&](const char16_t* units, size_t size, size_t place) {
        EXPECT_EQ(TypeParam::FindNonAsciiUnit(units, size), c.high ? place : size);
      });
    }
  }
}

TYPED_TEST(TextScanTest, CopyJsonPlainStopsAtWhatCannotGoAsItIs) {
  const struct {
    unsigned char byte;
    bool special;
  } cases[] = {
      {'"', true},     {'\\', true},  {'\0', true},
      {'\x1F', true},  {'\n', true},  {0xED, true},  // leads a lone surrogate's three bytes
      {'\x7F', false}, {' ', false},  {'~', false},
      {0x80, false},   {0x9F, false},  // 0x1F with the high bit
      {0xA2, false},                   // the quote with the high bit
      {0xDC, false},                   // the backslash with the high bit
      {0xC3, false},   {0xE9, false}, {0xEC, false},
      {0xEE, false},   {0x6D, false},  // 0xED without the high bit
      {0xFF, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    for (const int filler : {int{'a'}, 0xE9}) {
      SCOPED_TRACE(static_cast<int>(filler));
      AtEveryPlace<char>(static_cast<char>(filler), static_cast<char>(c.byte),
                         [&](const char* text, size_t size, size_t place) {
                           const size_t expected = c.special ? place : size;
                           auto copy = std::make_unique<char[]>(size);
                           ASSERT_EQ(TypeParam::CopyJsonPlain(text, size, copy.get()), expected);
                           for (size_t i = 0; i < expected; ++i) ASSERT_EQ(copy[i], text[i]) << i;
                         });
    }
  }
}

TYPED_TEST(TextScanTest, SkipBlanksStopsAtTheFirstByteAboveSpace) {
  const struct {
    unsigned char byte;
    bool blank;
  } cases[] = {
      {' ', true},   {'\t', true},  {'\0', true},  {'\r', true},  {0x20, true},
      {'!', false},  {'a', false},  {0x7F, false}, {0x80, false}, {0xA0, false},
      {0xC2, false}, {0xFF, false}, {0x21, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    AtEveryPlace<char>(' ', static_cast<char>(c.byte),
                       [&](const char* text, size_t size, size_t place) {
                         EXPECT_EQ(TypeParam::SkipBlanks(text, size), c.blank ? size : place);
                       });
  }
}

TYPED_TEST(TextScanTest, NarrowAsciiWritesEveryUnitAsItsByte) {
  for (size_t size = 0; size <= kLongest; ++size) {
    std::u16string text;
    for (size_t i = 0; i < size; ++i) text.push_back(static_cast<char16_t>(0x20 + (i * 7) % 0x60));
    std::string narrow(size + 1, '#');
    TypeParam::NarrowAscii(text.data(), size, narrow.data());
    for (size_t i = 0; i < size; ++i) ASSERT_EQ(narrow[i], static_cast<char>(text[i])) << size;
    EXPECT_EQ(narrow[size], '#') << "nothing is written past the last unit";
  }
}

}  // namespace
}  // namespace quelmora
