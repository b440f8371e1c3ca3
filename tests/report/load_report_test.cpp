#include "report/load_report.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/report/test_support.h"

namespace quelmora {
namespace {

std::string Fixture(const char* name) { return std::string(QUELMORA_FIXTURE_DIR "/") + name; }

TEST(LoadReport, FailuresGiveTheErrorStateWithNothingFilled) {
  const struct {
    const char* name;
    std::string path;
  } cases[] = {
      {"missing file", Fixture("no-such-report.txt")},
      {"a directory", QUELMORA_FIXTURE_DIR},
      {"empty file", Fixture("empty.txt")},
      {"no version line", Fixture("no-version.txt")},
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
  const ReportResult r = LoadReport(Fixture("nul-ends-text.txt"));
  EXPECT_EQ(r.version, u"5");
  EXPECT_EQ(test::ToVector(r.sections[3]), (test::Strings{u"1. Codec A"}));
}

#ifndef _WIN32
TEST(LoadReport, UnmarkedReportIsWindows1252) {
  EXPECT_EQ(LoadReport(Fixture("ansi-1252.txt")).version,
            u"Build \u20ac\u0081\u008d\u008f\u0090\u009d\u0178\u00ae");
}
#endif

}  // namespace
}  // namespace quelmora
