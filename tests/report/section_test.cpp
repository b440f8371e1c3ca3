#include <gtest/gtest.h>

#include "report/meaning/interpret.h"
#include "report/encoding/text_convert.h"
#include "tests/report/test_support.h"

namespace quelmora {
namespace {

using test::InterpretAfterVersion;
using test::Strings;
using test::ToVector;

TEST(SectionCapture, DashSectionKeepsInnerBlanksAndDropsTrailingOnes) {
  const ReportResult r = InterpretAfterVersion({
      u"DirectX Debug Levels",
      u"=====",
      u"Alpha:    one   two",
      u"",
      u"Beta:  x",
      u"",
      u"-----",
  });
  EXPECT_EQ(ToVector(r.sections[0]), (Strings{u"Alpha: one two", u"", u"Beta: x"}));
}

// A capture that keeps no line leaves its rule open, and a later title line
// starts a new one.
TEST(SectionCapture, CaptureThatKeepsNothingLeavesTheRuleOpen) {
  const struct {
    const char* name;
    std::vector<std::u16string_view> lines;
    size_t section;
    Strings captured;
  } cases[] = {
      {"stopped by its first line",
       {u"DirectInput Devices", u"-----", u"-----", u"DirectInput Devices", u"-----", u"Pad: 1",
        u"-----"},
       1,
       {u"Pad: 1"}},
      {"blank lines only",
       {u"DirectX Debug Levels", u"---", u"", u"  ", u"---", u"DirectX Debug Levels", u"---",
        u"Level: 2"},
       0,
       {u"Level: 2"}},
      {"title as the last line of a list section",
       {u"Video Compressors:", u"", u"Video Compressors:", u"Codec"},
       3,
       {u"1. Codec"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ToVector(InterpretAfterVersion(c.lines).sections[c.section]), c.captured);
  }
}

TEST(SectionCapture, OnlyTheFirstCaptureThatSticksCounts) {
  const ReportResult r = InterpretAfterVersion({
      u"Audio Compressors:",
      u"One",
      u"",
      u"Audio Compressors:",
      u"Two",
  });
  EXPECT_EQ(ToVector(r.sections[4]), (Strings{u"1. One"}));
}

TEST(SectionCapture, FiltersSkipThreeLinesAndStopAtABlankLine) {
  const ReportResult r = InterpretAfterVersion({
      u"DirectShow Filters",
      u"-----",
      u"",
      u"Group One:",
      u"Filter A,0x1,2,3,4,rest",
      u"Filter B",
      u"",
      u"Group Two:",
      u"Filter C,1",
  });
  EXPECT_EQ(ToVector(r.sections[2]), (Strings{u"1. Filter A", u"4,rest", u"", u"2. Filter B"}));
}

TEST(SectionCapture, TitleAsLastLineOrCaptureRunningOffTheEnd) {
  EXPECT_TRUE(InterpretAfterVersion({u"Video Compressors:"}).sections[3].empty());
  EXPECT_EQ(
      ToVector(InterpretAfterVersion({u"DirectX Debug Levels", u"-", u"a", u"b"}).sections[0]),
      (Strings{u"a", u"b"}));
}

TEST(SectionCapture, TitleMustMatchTheWholeTrimmedLineExactly) {
  const struct {
    std::u16string_view title_line;
    bool captured;
  } cases[] = {
      {u"  DirectX Debug Levels  ", true},
      {u"\tDirectX Debug Levels", true},
      {u"DirectX Debug Levels:", false},
      {u"directx debug levels", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.title_line));
    const ReportResult r = InterpretAfterVersion({c.title_line, u"-", u"Level: 1", u"-"});
    EXPECT_EQ(!r.sections[0].empty(), c.captured);
  }
  EXPECT_TRUE(InterpretAfterVersion({u"video compressors:", u"A"}).sections[3].empty());
}

TEST(SectionCapture, StopPrefixLooksAtTheRawLine) {
  const ReportResult r = InterpretAfterVersion({
      u"DirectX Debug Levels",
      u"-",
      u"   ---- indented",
      u"-- stop",
      u"after",
  });
  EXPECT_EQ(ToVector(r.sections[0]), (Strings{u"---- indented"}));
}

TEST(SectionCapture, SpaceRunsShrinkToAQuarterRoundedUp) {
  const struct {
    std::u16string_view line;
    std::u16string_view captured;
  } cases[] = {
      {u"a      b", u"a  b"},      // 6 spaces
      {u"a  b", u"a b"},           // 2
      {u"a    b", u"a b"},         // 4
      {u"a     b", u"a  b"},       // 5
      {u"a         b", u"a   b"},  // 9
      {u"a\t\tb", u"a\t\tb"},      // tabs stay
      {u"  a b  ", u"a b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.line));
    const ReportResult r = InterpretAfterVersion({u"DirectX Debug Levels", u"-", c.line});
    EXPECT_EQ(ToVector(r.sections[0]), (Strings{std::u16string(c.captured)}));
  }
}

TEST(SectionCapture, ATitleInsideAnotherCaptureStartsItsOwn) {
  const ReportResult r = InterpretAfterVersion({
      u"DirectX Debug Levels",
      u"-",
      u"Video Compressors:",
      u"Codec",
      u"",
      u"-",
  });
  EXPECT_EQ(ToVector(r.sections[0]), (Strings{u"Video Compressors:", u"Codec"}));
  EXPECT_EQ(ToVector(r.sections[3]), (Strings{u"1. Codec"}));
}

}  // namespace
}  // namespace quelmora
