
#include <gtest/gtest.h>

#include "tests/report/test_support.h"

namespace quelmora {
namespace {

using test::Strings;

TEST(SplitLines, LineEnds) {
  const struct {
    std::string text;
    Strings expected;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"\r\n\r\n", {"", ""}},
      {"\n", {""}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\n\n", {"a", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(test::SplitLines(c.text), c.expected);
  }
}

// Line ends are looked for several bytes at a time: one at any place of a
// long line is found, and neither a byte that differs from CR or LF only in
// its high bit nor a character whose code holds theirs is a line end.
TEST(SplitLines, EveryPlaceOfALongLine) {
  const struct {
    const char* name;
    std::string unit;
    bool ends_line;
    bool ends_text;
  } cases[] = {
      {"CR", "\r", true, false},
      {"LF", "\n", true, false},
      {"NUL", std::string(1, '\0'), false, true},
      {"tab", "\t", false, false},
      {"the byte after CR", "\x0E", false, false},
      {"CR with the high bit", "\x8D", false, false},
      {"LF with the high bit", "\x8A", false, false},
      {"a high byte", "\xFF", false, false},
      {"CR LF as one character", "\u0D0A", false, false},
      {"LF CR as one character", "\u0A0D", false, false},
      {"a character of four bytes", "\U0001F600", false, false},
  };
  constexpr size_t kLength = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t place = 0; place < kLength; ++place) {
      SCOPED_TRACE(place);
      const std::string before(place, 'a');
      const std::string after(kLength - place - 1, 'a');
      const std::string text = before + c.unit + after;
      Strings expected;
      if (c.ends_text) {
        if (place > 0) expected = {before};
      } else if (c.ends_line) {
        expected = {before};
        if (!after.empty()) expected.push_back(after);
      } else {
        expected = {text};
      }
      EXPECT_EQ(test::SplitLines(text), expected);
    }
  }
}

}  // namespace
}  // namespace quelmora
