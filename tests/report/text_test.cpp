#include "report/base/text.h"

#include <gtest/gtest.h>

namespace quelmora {
namespace {

TEST(Trim, RemovesEveryControlAndSpaceButNothingElse) {
  const struct {
    std::string_view input;
    std::string_view expected;
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {" \t\r\n\x01\x1f x \x1f", "x"},
      {"a b", "a b"},
      {"\u00a0x\u00a0", "\u00a0x\u00a0"},  // no-break space is not blank
      {"\x7f"
       "x",
       "\x7f"
       "x"},  // DEL (127) is not blank
      {"!x!", "!x!"},
      // Bytes of characters beyond ASCII are never blank, whatever they are.
      {"\xC2\x85x\xE2\x80\x83", "\xC2\x85x\xE2\x80\x83"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - cases);
    EXPECT_EQ(Trim(c.input), c.expected);
  }
}

}  // namespace
}  // namespace quelmora
