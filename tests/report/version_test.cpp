#include <gtest/gtest.h>

#include "report/meaning/interpret.h"
#include "report/encoding/text_convert.h"
#include "tests/report/test_support.h"

namespace quelmora {
namespace {

TEST(VersionFromLine, ValueTrimmedAndCutBeforeTheFirstParenthesis) {
  const struct {
    std::u16string_view trimmed_line;
    std::u16string_view expected;
  } cases[] = {
      {u"DirectX Version: Build 42 (alpha 7)", u"Build 42"},
      {u"DirectX Version:    12.5", u"12.5"},
      {u"DirectX Version:abc(def)", u"abc"},
      {u"DirectX Version: (preview) 3", u"(preview) 3"},
      {u"DirectX Version: DirectX 9.0c (4.09.0000.0904)", u"DirectX 9.0c"},
      {u"DirectX Version: a\t(b", u"a"},
      {u"DirectX Version:", u""},
      {u"DirectX Version:  \t ", u""},
      {u"directx version: 9", u""},
      {u"DirectX  Version: 9", u""},
      {u"The DirectX Version: 9", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.trimmed_line));
    EXPECT_EQ(VersionFromLine(c.trimmed_line), c.expected);
  }
}

TEST(InterpretReport, FirstNonEmptyVersionLineCounts) {
  const ReportResult result = test::InterpretReport(test::MakeLines({
      u"DirectX Version:    ",
      u"  DirectX Version: first (x)  ",
      u"DirectX Version: second",
  }));
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(result.version, u"first");
}

TEST(InterpretReport, OnlyEmptyVersionValuesIsAFailure) {
  const ReportResult result =
      test::InterpretReport(test::MakeLines({u"DirectX Version:", u"DirectX Version:   "}));
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.version, u"");
}

TEST(InterpretReport, WithoutVersionEverySectionStaysEmpty) {
  const ReportResult result = test::InterpretReport(test::MakeLines({
      u"DirectX Debug Levels",
      u"---",
      u"Level: 1",
      u"---",
      u"Video Compressors:",
      u"Codec,a,b",
  }));
  EXPECT_FALSE(result.ok());
  for (const TextLines& section : result.sections) EXPECT_TRUE(section.empty());
}

TEST(InterpretReport, TitlesBeforeTheVersionLineAreNotCaptured) {
  const ReportResult result = test::InterpretReport(test::MakeLines({
      u"Video Compressors:",
      u"Early,a",
      u"DirectX Version: 7",
      u"Late,b",
  }));
  EXPECT_EQ(result.version, u"7");
  EXPECT_TRUE(result.sections[3].empty());
}

TEST(InterpretReport, TheVersionLineIsNotTriedAsATitle) {
  // The version line itself could never equal a title, but the line after
  // the version is the first one tried.
  const ReportResult result = test::InterpretReport(test::MakeLines({
      u"DirectX Version: 7",
      u"Video Compressors:",
      u"Codec",
  }));
  EXPECT_EQ(test::ToVector(result.sections[3]), (test::Strings{u"1. Codec"}));
}

}  // namespace
}  // namespace quelmora
