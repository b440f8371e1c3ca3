// Values that are no change: white space, and a daylight-saving change's
// hour in a driver's time.
#include "report/compare/value_rules.h"

#include <gtest/gtest.h>

namespace quelmora {
namespace {

TEST(SameButForSpace, RunsOfAnySpaceAreOneAndTheEndsNone) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"Windows 10", "Windows 10", true},
      {"Windows 10", "Windows  10", true},
      {"Windows 10", "Windows\t10", true},
      {"Windows 10", " Windows 10 \t", true},
      {"Windows 10",
       "Windows\xC2\xA0"
       "10",
       true},  // U+00A0
      {"1 920",
       "1\xE2\x80\xAF"
       "920",
       true},                              // U+202F
      {"a b", "a\xE3\x80\x80 b", true},    // U+3000 and a space
      {"a b", "a\nb", true},               // a value on two lines
      {"Windows 10", "Windows10", false},  // a space is not nothing
      {"Windows 10", "Windows 11", false},
      {"\xC2\xA9 1", "\xC2\xA9  1", true},  // U+00A9 is no space
      {"\xC2\xA9", "\xC2\xA0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " | " + c.b);
    EXPECT_EQ(SameButForSpace(c.a, c.b), c.same);
  }
}

TEST(OneHourShift, OnlyTheHourMovedByOne) {
  const struct {
    const char* old_value;
    const char* new_value;
    int shift;
  } cases[] = {
      {"15/07/2019 1:00:00 AM, 12345 bytes", "15/07/2019 2:00:00 AM, 12345 bytes", 1},
      {"7/9/2015 01:00:00, 512 bytes", "7/9/2015 00:00:00, 512 bytes", -1},
      {"7/9/2015 12:30:00 PM", "7/9/2015 11:30:00 AM", -1},
      {"7/9/2015 12:00:00 AM", "7/9/2015 1:00:00 AM", 1},
      // A driver file's line: the time between its version and its size.
      {"C:\\x.sys, 10.0.1 (English), 4/1/2020 01:00:00, 100 bytes",
       "C:\\x.sys, 10.0.1 (English), 4/1/2020 02:00:00, 100 bytes", 1},
      {"7/9/2015 01:00:00", "7/9/2015 03:00:00", 0},                    // two hours
      {"7/9/2015 01:00:00", "7/9/2015 01:30:00", 0},                    // half an hour
      {"7/9/2015 01:00:00", "7/10/2015 02:00:00", 0},                   // another day too
      {"7/9/2015 01:00:00, 1 bytes", "7/9/2015 02:00:00, 2 bytes", 0},  // another size
      {"7/9/2015 23:00:00", "7/10/2015 00:00:00", 0},
      {"7/9/2015", "7/9/2015", 0},                          // no time
      {"7/9/2015 13:00:00 PM", "7/9/2015 14:00:00 PM", 0},  // no such time
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.old_value) + " -> " + c.new_value);
    EXPECT_EQ(OneHourShift(c.old_value, c.new_value), c.shift);
  }
}

}  // namespace
}  // namespace quelmora
