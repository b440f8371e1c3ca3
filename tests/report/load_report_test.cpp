#include "report/load_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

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

bool SameResult(const ReportResult& a, const ReportResult& b) {
  if (a.ok() != b.ok() || a.version != b.version) return false;
  for (size_t i = 0; i < kSectionCount; ++i) {
    if (test::ToVector(a.sections[i]) != test::ToVector(b.sections[i])) return false;
  }
  return true;
}

// One reader keeps its buffers from one report to the next, and gives back
// those of a report over half a megabyte: whatever came before, each report
// reads as it does with a reader of its own.
TEST(ReportReader, EachReportReadsAsItDoesAlone) {
  // Over 512 KiB: version, a debug level line and many audio codecs.
  std::string big =
      "DirectX Version: Big 1 (x)\r\nDirectX Debug Levels\r\n--\r\nLevel: 1\r\n\r\n"
      "Audio Compressors:\r\n";
  for (int i = 0; big.size() <= (size_t{600} << 10); ++i) {
    big += "Codec " + std::to_string(i) + ",f2,f3,f4,codec" + std::to_string(i) + ".acm\r\n";
  }
  big += "\r\n";
  const std::string big_path = std::string(QUELMORA_BUILD_DIR "/big-report.txt");
  {
    std::ofstream out(big_path, std::ios::binary);
    out << big;
    ASSERT_TRUE(out.good());
  }
  const NativePath big_report = test::ToNativePath(big_path);
  const NativePath sample = test::FixturePath("sample-report.txt");
  const NativePath missing = test::FixturePath("no-such-report.txt");
  const NativePath no_version = test::FixturePath("no-version.txt");
  const NativePath utf16 = test::FixturePath("sample-report-utf16le.txt");
  const struct {
    const char* name;
    std::vector<NativePath> reports;
  } cases[] = {
      {"a large report, then a small one", {big_report, sample, big_report, no_version}},
      {"a failure, then a success", {missing, sample, no_version, utf16, missing, big_report}},
      {"the same small one twice", {sample, sample}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReportReader reader;
    for (size_t i = 0; i < c.reports.size(); ++i) {
      SCOPED_TRACE(i);
      const ReportResult alone = LoadReport(c.reports[i]);
      EXPECT_TRUE(SameResult(reader.Read(c.reports[i]), alone));
    }
  }
  EXPECT_EQ(LoadReport(big_report).version, u"Big 1");
  EXPECT_GT(LoadReport(big_report).sections[4].size(), 10000u);
  std::remove(big_path.c_str());
}

#ifndef _WIN32
TEST(LoadReport, UnmarkedReportIsWindows1252) {
  EXPECT_EQ(LoadReport(test::FixturePath("ansi-1252.txt")).version,
            u"Build \u20ac\u0081\u008d\u008f\u0090\u009d\u0178\u00ae");
}
#endif

}  // namespace
}  // namespace quelmora
