#include "report/base/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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
    EXPECT_EQ(IsBlank(c.input), c.expected.empty());
  }
}

TEST(NumberText, DecimalDigitsAppended) {
  const struct {
    size_t number;
    std::string text;
  } cases[] = {
      {0, "0"}, {7, "7"}, {10, "10"}, {12345, "12345"}, {SIZE_MAX, std::to_string(SIZE_MAX)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NumberText(c.number), c.text);
    std::string out = "Driver #";
    AppendNumber(out, c.number);
    EXPECT_EQ(out, "Driver #" + c.text);
  }
}

}  // namespace
}  // namespace quelmora
