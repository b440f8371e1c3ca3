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
// with one unit of a kind at every place, in a buffer of exactly that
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
    char16_t unit;
    bool ends_line;
  } cases[] = {
      {"CR", u'\r', true},
      {"LF", u'\n', true},
      {"NUL", u'\0', true},
      {"tab", u'\t', false},
      {"the unit after CR", u'\x0E', false},
      {"CR LF as one unit", u'\u0D0A', false},
      {"LF CR as one unit", u'\u0A0D', false},
      {"CR in the high byte", u'\u0D00', false},
      {"a high unit", u'\uFF0D', false},
      {"the highest unit", u'\uFFFF', false},
      {"the sign bit alone", u'\u8000', false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char16_t filler : {u'a', u'\u00E9', u'\uFFFF'}) {
      AtEveryPlace<char16_t>(filler, c.unit, [&](const char16_t* text, size_t size, size_t place) {
        const size_t expected = c.ends_line ? place : size;
        EXPECT_EQ(TypeParam::FindLineEnd(text, size), expected);
      });
    }
  }
}

TYPED_TEST(TextScanTest, FindLineEndStopsAtTheFirstOfSeveral) {
  const std::u16string text = u"abcdefghijklmno\npqrstuvwxyz\r\n";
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
        });
  }
}

TYPED_TEST(TextScanTest, FindJsonSpecialFindsWhatCannotGoAsItIs) {
  const struct {
    char16_t unit;
    bool special;
  } cases[] = {
      {u'"', true},
      {u'\\', true},
      {u'\0', true},
      {u'\x1F', true},
      {u'\x7F', false},
      {u' ', false},
      {u'~', false},
      {u'\u0080', true},
      {u'\u00E9', true},
      {u'\u0122', true},
      {u'\u5C22', true},
      {u'\u225C', true},
      {char16_t{0xD83D}, true},
      {u'\uFFFF', true},
      {u'\u8020', true},
      {u'\u0020', false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.unit));
    AtEveryPlace<char16_t>(u'a', c.unit, [&](const char16_t* text, size_t size, size_t place) {
      EXPECT_EQ(TypeParam::FindJsonSpecial(text, size), c.special ? place : size);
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
