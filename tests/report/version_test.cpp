#include <gtest/gtest.h>

#include "report/meaning/interpret.h"
#include "tests/report/test_support.h"

namespace quelmora {
namespace {

TEST(VersionFromLine, ValueTrimmedAndCutBeforeTheFirstParenthesis) {
  const struct {
    std::string_view trimmed_line;
    std::string_view expected;
  } cases[] = {
      {"DirectX Version: Build 42 (alpha 7)", "Build 42"},
      {"DirectX Version:    12.5", "12.5"},
      {"DirectX Version:abc(def)", "abc"},
      {"DirectX Version: (preview) 3", "(preview) 3"},
      {"DirectX Version: DirectX 9.0c (4.09.0000.0904)", "DirectX 9.0c"},
      {"DirectX Version: a\t(b", "a"},
      {"DirectX Version:", ""},
      {"DirectX Version:  \t ", ""},
      {"directx version: 9", ""},
      {"DirectX  Version: 9", ""},
      {"The DirectX Version: 9", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trimmed_line);
    EXPECT_EQ(VersionFromLine(c.trimmed_line), c.expected);
  }
}

TEST(InterpretReport, FirstNonEmptyVersionLineCounts) {
  const Reading result = test::InterpretReport({
      "DirectX Version:    ",
      "  DirectX Version: first (x)  ",
      "DirectX Version: second",
  });
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(result.Version(), "first");
}

TEST(InterpretReport, OnlyEmptyVersionValuesIsAFailure) {
  const Reading result = test::InterpretReport({"DirectX Version:", "DirectX Version:   "});
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.Version(), "");
}

TEST(InterpretReport, WithoutVersionEverySectionStaysEmpty) {
  const Reading result = test::InterpretReport({
      "DirectX Debug Levels",
      "---",
      "Level: 1",
      "---",
      "Video Compressors:",
      "Codec,a,b",
  });
  EXPECT_FALSE(result.ok());
  for (size_t list = 0; list < kListCount; ++list) {
    EXPECT_EQ(ListLines(result, list).size(), 0u) << list;
    EXPECT_TRUE(result.lists[list].lines.empty() && result.lists[list].entries.empty()) << list;
  }
}

TEST(InterpretReport, TitlesBeforeTheVersionLineAreNotCaptured) {
  const Reading result = test::InterpretReport({
      "Video Compressors:",
      "Early,a",
      "DirectX Version: 7",
      "Late,b",
  });
  EXPECT_EQ(result.Version(), "7");
  EXPECT_EQ(ListLines(result, 3).size(), 0u);
}

TEST(InterpretReport, TheVersionLineIsNotTriedAsATitle) {
  // The version line itself could never equal a title, but the line after
  // the version is the first one tried.
  const Reading result = test::InterpretReport({
      "DirectX Version: 7",
      "Video Compressors:",
      "Codec",
  });
  EXPECT_EQ(test::ListOf(result, 3), (test::Strings{"1. Codec"}));
}

}  // namespace
}  // namespace quelmora
