#include "report/load_report.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/report/test_support.h"

namespace quelmora {
namespace {

TEST(LoadReport, FailuresGiveTheErrorStateWithNothingFilled) {
  const struct {
    const char* name;
    NativePath path;
  } cases[] = {
      {"missing file", test::FixturePath("no-such-report.txt")},
      {"a directory", test::ToNativePath(QUELMORA_FIXTURE_DIR)},
      {"empty file", test::FixturePath("empty.txt")},
      {"no version line", test::FixturePath("no-version.txt")},
      {"random bytes", test::FixturePath("random-bytes.bin")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReportResult r = LoadReport(c.path);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.version, u"");
    for (const TextLines& section : r.sections) EXPECT_TRUE(section.empty());
  }
}

TEST(LoadReport, NulEndsTheText) {
  const ReportResult r = LoadReport(test::FixturePath("nul-ends-text.txt"));
  EXPECT_EQ(r.version, u"5");
  EXPECT_EQ(test::ToVector(r.sections[3]), (test::Strings{u"1. Codec A"}));
}

#ifndef _WIN32
TEST(LoadReport, UnmarkedReportIsWindows1252) {
  EXPECT_EQ(LoadReport(test::FixturePath("ansi-1252.txt")).version,
            u"Build \u20ac\u0081\u008d\u008f\u0090\u009d\u0178\u00ae");
}
#endif

}  // namespace
}  // namespace quelmora
