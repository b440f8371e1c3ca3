#include "tools/dump_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "report/load_report.h"
#include "tests/report/test_support.h"
#include "tools/report_dump.h"

namespace quelmora {
namespace {

TEST(FormatDump, ErrorStateHasEmptyVersionAndNoLines) {
  EXPECT_EQ(FormatDump(ReportResult{}),
            "result: error\nversion: \nmemo1: 0\nmemo2: 0\nmemo3: 0\nmemo4: 0\nmemo5: 0\n");
}

TEST(FormatDump, CountsAndLinesOfEachSection) {
  const ReportResult r = InterpretReportBytes(
      "DirectX Version: 9\r\nVideo Compressors:\r\nA,b\r\n\r\nAudio Compressors:\r\nS\r\n");
  EXPECT_EQ(FormatDump(r),
            "result: ok\nversion: 9\nmemo1: 0\nmemo2: 0\nmemo3: 0\n"
            "memo4: 2\n1. A\nb\nmemo5: 1\n1. S\n");
}

}  // namespace
}  // namespace quelmora

namespace quelmora {
namespace {

// What report-dump prints for the files and its exit status.
std::pair<std::string, int> DumpFiles(const std::vector<std::string>& names) {
  std::vector<NativePath> paths;
  std::vector<std::string> shown;
  for (const std::string& name : names) {
    paths.push_back(test::FixturePath(name.c_str()));
    shown.push_back(name);
  }
  std::FILE* out = std::tmpfile();
  const int status = RunReportDump(DumpFormat::kText, paths, shown, out);
  std::string text;
  std::rewind(out);
  for (int c; (c = std::fgetc(out)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(out);
  return {text, status};
}

std::string DumpOf(const char* name) {
  return FormatDump(LoadReport(test::FixturePath(name)));
}

TEST(ReportDump, OneFilePrintsItsReadingAloneAndSeveralAreEachHeadedByTheirName) {
  const std::string sample = DumpOf("sample-report.txt");
  const std::string no_version = DumpOf("no-version.txt");
  const std::string missing = FormatDump(ReportResult{});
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
    const auto [output, status] = DumpFiles(c.files);
    EXPECT_EQ(output, c.output);
    EXPECT_EQ(status, c.status);
  }
}

}  // namespace
}  // namespace quelmora
