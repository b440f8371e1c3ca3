#include <gtest/gtest.h>

#include "report/meaning/interpret.h"
#include "tests/report/test_support.h"

namespace quelmora {
namespace {

using test::InterpretAfterVersion;
using test::ListOf;
using test::Strings;

TEST(SectionCapture, DashSectionKeepsInnerBlanksAndDropsTrailingOnes) {
  const Reading r = InterpretAfterVersion({
      "DirectX Debug Levels",
      "=====",
      "Alpha:    one   two",
      "",
      "Beta:  x",
      "",
      "-----",
  });
  EXPECT_EQ(ListOf(r, 0), (Strings{"Alpha: one two", "", "Beta: x"}));
}

// A capture that keeps no line leaves its rule open, and a later title line
// starts a new one.
TEST(SectionCapture, CaptureThatKeepsNothingLeavesTheRuleOpen) {
  const struct {
    const char* name;
    std::vector<std::string_view> lines;
    size_t section;
    Strings captured;
  } cases[] = {
      {"stopped by its first line",
       {"DirectInput Devices", "-----", "-----", "DirectInput Devices", "-----", "Pad: 1", "-----"},
       1,
       {"Pad: 1"}},
      {"blank lines only",
       {"DirectX Debug Levels", "---", "", "  ", "---", "DirectX Debug Levels", "---", "Level: 2"},
       0,
       {"Level: 2"}},
      {"title as the last line of a list section",
       {"Video Compressors:", "", "Video Compressors:", "Codec"},
       3,
       {"1. Codec"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ListOf(InterpretAfterVersion(c.lines), c.section), c.captured);
  }
}

TEST(SectionCapture, OnlyTheFirstCaptureThatSticksCounts) {
  const Reading r = InterpretAfterVersion({
      "Audio Compressors:",
      "One",
      "",
      "Audio Compressors:",
      "Two",
  });
  EXPECT_EQ(ListOf(r, 4), (Strings{"1. One"}));
}

TEST(SectionCapture, FiltersSkipThreeLinesAndStopAtABlankLine) {
  const Reading r = InterpretAfterVersion({
      "DirectShow Filters",
      "-----",
      "",
      "Group One:",
      "Filter A,0x1,2,3,4,rest",
      "Filter B",
      "",
      "Group Two:",
      "Filter C,1",
  });
  EXPECT_EQ(ListOf(r, 2), (Strings{"1. Filter A", "4,rest", "", "2. Filter B"}));
}

TEST(SectionCapture, TitleAsLastLineOrCaptureRunningOffTheEnd) {
  EXPECT_TRUE(ListOf(InterpretAfterVersion({"Video Compressors:"}), 3).empty());
  EXPECT_EQ(ListOf(InterpretAfterVersion({"DirectX Debug Levels", "-", "a", "b"}), 0),
            (Strings{"a", "b"}));
}

TEST(SectionCapture, TitleMustMatchTheWholeTrimmedLineExactly) {
  const struct {
    std::string_view title_line;
    bool captured;
  } cases[] = {
      {"  DirectX Debug Levels  ", true},
      {"\tDirectX Debug Levels", true},
      {"DirectX Debug Levels:", false},
      {"directx debug levels", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title_line);
    const Reading r = InterpretAfterVersion({c.title_line, "-", "Level: 1", "-"});
    EXPECT_EQ(!ListOf(r, 0).empty(), c.captured);
  }
  EXPECT_TRUE(ListOf(InterpretAfterVersion({"video compressors:", "A"}), 3).empty());
}

TEST(SectionCapture, StopPrefixLooksAtTheRawLine) {
  const Reading r = InterpretAfterVersion({
      "DirectX Debug Levels",
      "-",
      "   ---- indented",
      "-- stop",
      "after",
  });
  EXPECT_EQ(ListOf(r, 0), (Strings{"---- indented"}));
}

TEST(SectionCapture, SpaceRunsShrinkToAQuarterRoundedUp) {
  const struct {
    std::string_view line;
    std::string_view captured;
  } cases[] = {
      {"a      b", "a  b"},      // 6 spaces
      {"a  b", "a b"},           // 2
      {"a    b", "a b"},         // 4
      {"a     b", "a  b"},       // 5
      {"a         b", "a   b"},  // 9
      {"a\t\tb", "a\t\tb"},      // tabs stay
      {"  a b  ", "a b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Reading r = InterpretAfterVersion({"DirectX Debug Levels", "-", c.line});
    EXPECT_EQ(ListOf(r, 0), (Strings{std::string(c.captured)}));
  }
}

TEST(SectionCapture, ATitleInsideAnotherCaptureStartsItsOwn) {
  const Reading r = InterpretAfterVersion({
      "DirectX Debug Levels",
      "-",
      "Video Compressors:",
      "Codec",
      "",
      "-",
  });
  EXPECT_EQ(ListOf(r, 0), (Strings{"Video Compressors:", "Codec"}));
  EXPECT_EQ(ListOf(r, 3), (Strings{"1. Codec"}));
}

}  // namespace
}  // namespace quelmora
