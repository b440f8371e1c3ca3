#include "report/split_lines.h"

#include <gtest/gtest.h>

#include "report/text_convert.h"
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
    EXPECT_EQ(test::ToVector(SplitLines(c.text)), c.expected);
  }
}

}  // namespace
}  // namespace quelmora
