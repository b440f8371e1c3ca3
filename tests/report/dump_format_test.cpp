#include "tools/dump_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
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

std::string ReadBack(std::FILE* file) {
  std::string text;
  std::rewind(file);
  for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(file);
  return text;
}

struct Dump {
  std::string out;
  int status;
  std::string err;
};

// What report-dump prints for the files, its exit status, and what it
// tells on standard error.
Dump DumpFiles(const std::vector<std::string>& names) {
  std::vector<NativePath> paths;
  std::vector<std::string> shown;
  for (const std::string& name : names) {
    paths.push_back(test::FixturePath(name.c_str()));
    shown.push_back(name);
  }
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = RunReportDump(DumpFormat::kText, paths, shown, out, err);
  return {ReadBack(out), status, ReadBack(err)};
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
    const Dump dump = DumpFiles(c.files);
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
  const Dump dump = DumpFiles({"sample-report.txt", "not-there.txt", "no-version.txt"});
  EXPECT_EQ(dump.err, "report-dump: not-there.txt: " + missing +
                          "\n"
                          "report-dump: no-version.txt: the report has no version line\n");
  EXPECT_EQ(DumpFiles({"sample-report.txt"}).err, "");
}

}  // namespace
}  // namespace quelmora
