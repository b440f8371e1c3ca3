#include "report/base/text.h"

#include <gtest/gtest.h>

namespace quelmora {
namespace {

TEST(Trim, RemovesEveryControlAndSpaceButNothingElse) {
  const struct {
    std::u16string_view input;
    std::u16string_view expected;
  } cases[] = {
      {u"", u""},
      {u"   ", u""},
      {u" \t\r\n\x01\x1f x \x1f", u"x"},
      {u"a b", u"a b"},
      {u"\u00a0x\u00a0", u"\u00a0x\u00a0"},  // no-break space is not blank
      {u"\x7f"
       u"x",
       u"\x7f"
       u"x"},  // DEL (127) is not blank
      {u"!x!", u"!x!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - cases);
    EXPECT_EQ(Trim(c.input), c.expected);
  }
}

}  // namespace
}  // namespace quelmora
