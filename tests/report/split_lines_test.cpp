
#include <gtest/gtest.h>

#include "report/encoding/text_convert.h"
#include "tests/report/test_support.h"

namespace quelmora {
namespace {

using test::Strings;

TEST(SplitLines, LineEnds) {
  const struct {
    std::u16string text;
    Strings expected;
  } cases[] = {
      {u"", {}},
      {u"a", {u"a"}},
      {u"a\r\n", {u"a"}},
      {u"a\r\nb", {u"a", u"b"}},
      {u"a\rb\r", {u"a", u"b"}},
      {u"a\nb\n", {u"a", u"b"}},
      {u"a\n\rb", {u"a", u"", u"b"}},
      {u"a\r\r\nb", {u"a", u"", u"b"}},
      {u"\r\n\r\n", {u"", u""}},
      {u"\n", {u""}},
      {u"a\r\nb\nc\rd", {u"a", u"b", u"c", u"d"}},
      {u"a\n\n", {u"a", u""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    EXPECT_EQ(test::ToVector(test::SplitLines(c.text)), c.expected);
  }
}

// Line ends are looked for several units at a time: one at any place of a
// long line is found, and a unit whose low byte is that of CR or LF is no
// line end.
TEST(SplitLines, EveryPlaceOfALongLine) {
  const struct {
    const char* name;
    char16_t unit;
    bool ends_line;
    bool ends_text;
  } cases[] = {
      {"CR", u'\r', true, false},
      {"LF", u'\n', true, false},
      {"NUL", u'\0', false, true},
      {"tab", u'\t', false, false},
      {"the unit after CR", u'\x0E', false, false},
      {"CR LF as one unit", u'\u0D0A', false, false},
      {"LF CR as one unit", u'\u0A0D', false, false},
      {"a high unit", u'\uFF0D', false, false},
  };
  constexpr size_t kLength = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t place = 0; place < kLength; ++place) {
      SCOPED_TRACE(place);
      std::u16string text(kLength, u'a');
      text[place] = c.unit;
      const std::u16string before(place, u'a');
      const std::u16string after(kLength - place - 1, u'a');
      Strings expected;
      if (c.ends_text) {
        if (place > 0) expected = {before};
      } else if (c.ends_line) {
        expected = {before};
        if (!after.empty()) expected.push_back(after);
      } else {
        expected = {text};
      }
      EXPECT_EQ(test::ToVector(test::SplitLines(text)), expected);
    }
  }
}

}  // namespace
}  // namespace quelmora
