// The whole command as a script sees it: help, version, and wrong usage.
#include "tools/report_dump.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/tools/tools_test_support.h"

namespace quelmora {
namespace {

using test::RunReportDump;

TEST(ReportDumpCommand, HelpAndVersionGoToStandardOutput) {
  const test::Printed help = RunReportDump({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, kReportDumpUsage);
  EXPECT_EQ(help.err, "");
  // One screen: a terminal's 80 columns, and not more lines than a screen.
  size_t lines = 0;
  size_t width = 0;
  for (size_t start = 0, end; (end = help.out.find('\n', start)) != std::string::npos;
       start = end + 1) {
    ++lines;
    width = std::max(width, end - start);
  }
  EXPECT_LE(width, 80u);
  EXPECT_LE(lines, 50u);

  const test::Printed version = RunReportDump({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, VersionLine());
  EXPECT_EQ(version.out.rfind("report-dump ", 0), 0u);
  EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '\n'), 1);
}

TEST(ReportDumpCommand, WrongUsageSaysWhyOnStandardErrorWithStatus2) {
  const test::Printed wrong = RunReportDump({"--jsn", "a.txt"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err,
            "report-dump: unknown option --jsn\n(report-dump --help says how to use it)\n");
}

}  // namespace
}  // namespace quelmora
