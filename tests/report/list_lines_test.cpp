// The window's numbered lists: each entry kept whole, and shown as its
// number and name, a detail line of its fields and an empty line.
#include "report/model/list_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/model/reading_writer.h"
#include "tests/report/test_support.h"

namespace quelmora {
namespace {

using test::Strings;

// The video compressors, a numbered list.
constexpr size_t kNumbered = 3;

Reading WithEntries(const std::vector<std::string_view>& entries) {
  ReadingWriter writer;
  for (const std::string_view entry : entries) writer.AddListEntry(kNumbered, entry);
  return writer.Finish();
}

TEST(NumberedList, EntryBecomesNameAndDetailLines) {
  const struct {
    std::string_view entry;
    Strings expected;
  } cases[] = {
      {"Zero", {"1. Zero"}},
      {"One,f2", {"1. One", "f2", ""}},
      {"Two,f2,f3", {"1. Two", "f3", ""}},
      {"Four,f2,f3,f4,f5", {"1. Four", "f5", ""}},
      {"Five,f2,f3,f4,f5,f6", {"1. Five", "f5,f6", ""}},
      {"Filter Beta,0x60,2,0,beta.dll,", {"1. Filter Beta", "beta.dll", ""}},
      {"A,", {"1. A", "", ""}},
      {"C,x,y,", {"1. C", "x,y", ""}},
      {"D,x,y,z,", {"1. D", "x,y,z", ""}},
      {"H,a,b,c,d,,,e", {"1. H", "d,,e", ""}},
      {",", {"1. ", "", ""}},
      {",,,,", {"1. ", ",", ""}},
      {"Item 10 , x , y", {"1. Item 10 ", " y", ""}},
      {"X,a,b,c,,", {"1. X", "a,b,c", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    // An entry after it, so that its own empty line is not the list's last.
    Strings expected = c.expected;
    expected.push_back("2. Next");
    const Reading reading = WithEntries({c.entry, "Next"});
    EXPECT_EQ(test::ListOf(reading, kNumbered), expected);
    // The entry is kept whole: its name before the first comma, its fields
    // after it.
    const ListEntry& entry = reading.lists[kNumbered].entries[0];
    EXPECT_EQ(reading.Text(entry.line), c.entry);
    const size_t comma = c.entry.find(',');
    EXPECT_EQ(entry.has_fields(), comma != std::string_view::npos);
    EXPECT_EQ(reading.Text(entry.name()), c.entry.substr(0, comma));
    if (entry.has_fields()) {
      EXPECT_EQ(reading.Text(entry.fields()), c.entry.substr(comma + 1));
      std::string detail = "kept ";
      AppendDetail(reading.Text(entry.fields()), detail);
      EXPECT_EQ(detail, "kept " + c.expected[1]);
    }
  }
}

// A blank line ends a numbered list, so it never takes a number.
TEST(NumberedList, EmptyLineTakesNoNumber) {
  for (const std::string_view blank : {"", "  \t", "\x01"}) {
    SCOPED_TRACE(static_cast<int>(blank.size()));
    EXPECT_EQ(test::ListOf(test::InterpretAfterVersion({"Video Compressors:", "A", blank, "B"}),
                           kNumbered),
              (Strings{"1. A"}));
  }
}

TEST(NumberedList, WholeSectionsDropTheTrailingBlanks) {
  const struct {
    std::vector<std::string_view> entries;
    Strings expected;
  } cases[] = {
      {{"Codec One,a,b", "Codec Two"}, {"1. Codec One", "b", "", "2. Codec Two"}},
      {{"Sound One", "Sound Two,p,q"}, {"1. Sound One", "2. Sound Two", "q"}},
      {{"P,q", "Last,,,,,,"}, {"1. P", "q", "", "2. Last"}},
      {{"Only,,"}, {"1. Only"}},
      {{"Only,a"}, {"1. Only", "a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - cases);
    std::vector<std::string_view> report = {"DirectX Version: 1", "Video Compressors:"};
    report.insert(report.end(), c.entries.begin(), c.entries.end());
    EXPECT_EQ(test::ListOf(test::InterpretReport(report), kNumbered), c.expected);
    // The same entries written straight into a reading.
    EXPECT_EQ(test::ListOf(WithEntries(c.entries), kNumbered), c.expected);
  }
}

TEST(NumberedList, NumbersGrowPastOneDigit) {
  const Reading reading = WithEntries(std::vector<std::string_view>(12, "E"));
  const Strings lines = test::ListOf(reading, kNumbered);
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[11], "12. E");
}

// A list kept as lines shows them as they were captured, empty ones too.
TEST(ListLines, ALineListShowsItsLinesAsCaptured) {
  ReadingWriter writer;
  for (const std::string_view line : {"Device Name: Pad", "", "Device Name: Board"}) {
    writer.AddListLine(1, line);
  }
  const Reading reading = writer.Finish();
  EXPECT_EQ(test::ListOf(reading, 1), (Strings{"Device Name: Pad", "", "Device Name: Board"}));
  EXPECT_TRUE(test::ListOf(reading, 0).empty());
}

}  // namespace
}  // namespace quelmora
