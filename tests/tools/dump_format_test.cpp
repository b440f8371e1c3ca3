#include "tools/dump_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "report/load_report.h"
#include "tests/report/test_support.h"
#include "tests/tools/tools_test_support.h"

namespace quelmora {
namespace {

using test::FormatDump;
using test::FormatJsonLine;

TEST(FormatDump, ErrorStateHasEmptyVersionAndNoLines) {
  EXPECT_EQ(FormatDump(Reading{}),
            "result: error\nversion: \nmemo1: 0\nmemo2: 0\nmemo3: 0\nmemo4: 0\nmemo5: 0\n");
}

TEST(FormatDump, CountsAndLinesOfEachSection) {
  const Reading r = InterpretReportBytes(
      "DirectX Version: 9\r\nVideo Compressors:\r\nA,b\r\n\r\nAudio Compressors:\r\nS\r\n");
  EXPECT_EQ(FormatDump(r),
            "result: ok\n"
            "partial: this looks like part of a report: it has no System Information and no "
            "device section\n"
            "version: 9\nmemo1: 0\nmemo2: 0\nmemo3: 0\n"
            "memo4: 2\n1. A\nb\nmemo5: 1\n1. S\n");
}

// How a report was read, where it did not arrive as the tool wrote it:
// each note a line of its own after the quote mark, in the table's order,
// its number in its words.
TEST(FormatDump, TheNotesOfHowAReportArrivedFollowTheQuoteMark) {
  Reading r = InterpretReportBytes("DirectX Version: DirectX 12\r\n");
  r.verdict.partial.clear();
  r.verdict.quote_prefix = "> ";
  r.verdict.notes.Add(ReadNote::kTextAfter);
  r.verdict.notes.Add(ReadNote::kReply);
  r.verdict.notes.Add(ReadNote::kWrapped);
  r.verdict.lines_around_quote = 3;
  r.verdict.wrapped_at = 76;
  EXPECT_EQ(FormatDump(r),
            "result: ok\n"
            "quoted: every line started with \"> \"\n"
            "read as: wrapped at 76 columns, its lines joined again\n"
            "read as: a reply; the lines around the quote are not part of the report (3)\n"
            "read as: with text after its last section, which is not part of it\n"
            "version: DirectX 12\nmemo1: 0\nmemo2: 0\nmemo3: 0\nmemo4: 0\nmemo5: 0\n");
}

}  // namespace
}  // namespace quelmora

namespace quelmora {
namespace {

test::Printed DumpFiles(const std::vector<std::string>& names) {
  return test::ReadAndPrint(test::ReadFixtures(names));
}

std::string DumpOf(const char* name) {
  return FormatDump(LoadReport(test::FixturePath(name)));
}

TEST(ReportDump, OneFilePrintsItsReadingAloneAndSeveralAreEachHeadedByTheirName) {
  const std::string sample = DumpOf("sample-report.txt");
  const std::string no_version = DumpOf("no-version.txt");
  const std::string missing = FormatDump(Reading{});
  const struct {
    const char* name;
    std::vector<std::string> files;
    std::string output;
    int status;
  } cases[] = {
      {"one good file", {"sample-report.txt"}, sample, 0},
      {"one file without a version", {"no-version.txt"}, no_version, 1},
      {"two good files",
       {"sample-report.txt", "sample-report-cr.txt"},
       "file: sample-report.txt\n" + sample + "file: sample-report-cr.txt\n" + sample,
       0},
      {"a missing file in the middle stops nothing",
       {"sample-report.txt", "not-there.txt", "no-version.txt"},
       "file: sample-report.txt\n" + sample + "file: not-there.txt\n" + missing +
           "file: no-version.txt\n" + no_version,
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const test::Printed dump = DumpFiles(c.files);
    EXPECT_EQ(dump.out, c.output);
    EXPECT_EQ(dump.status, c.status);
  }
}

// Standard output stays as it is; why a file gave "result: error" goes to
// standard error, a line for each, with the call that failed and its code.
TEST(ReportDump, WhyAFileGaveNoResultGoesToStandardError) {
#ifdef _WIN32
  const std::string missing = "the file is missing: file not found (CreateFileW, error 2)";
#else
  const std::string missing = "the file is missing: file not found (open, error 2)";
#endif
  const test::Printed dump =
      DumpFiles({"sample-report.txt", "not-there.txt", "no-version.txt", "empty.txt"});
  EXPECT_EQ(dump.err, "report-dump: not-there.txt: " + missing +
                          "\n"
                          "report-dump: no-version.txt: the report has no version line\n"
                          "report-dump: empty.txt: the file holds no text\n");
  EXPECT_EQ(DumpFiles({"sample-report.txt"}).err, "");
}

}  // namespace
}  // namespace quelmora
