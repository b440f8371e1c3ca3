// Every real report collected in the shared folder reads without error and
// gives the version and the sections its index says it holds.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "report/load_report.h"
#include "report/text.h"
#include "report/text_convert.h"
#include "tests/report/test_support.h"

namespace quelmora {
namespace {

struct IndexedReport {
  std::string file;
  std::string version_line;  // as the index gives it, ASCII
  std::string sections;      // "(none)" or titles separated by ", "
};

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

std::vector<IndexedReport> ReadIndex(const std::string& dir) {
  std::ifstream in(dir + "/MANIFEST.tsv");
  std::vector<IndexedReport> reports;
  std::string line;
  if (!std::getline(in, line)) return reports;
  const std::vector<std::string> header = SplitTabs(line);
  auto column = [&](const char* name) {
    for (size_t i = 0; i < header.size(); ++i) {
      if (header[i] == name) return i;
    }
    return header.size();
  };
  const size_t file = column("file"), version = column("directx_version_line"),
               sections = column("sections_present");
  while (std::getline(in, line)) {
    const std::vector<std::string> f = SplitTabs(line);
    if (f.size() > std::max({file, version, sections})) {
      reports.push_back({f[file], f[version], f[sections]});
    }
  }
  return reports;
}

// What the index's version line says, worked out independently: the text
// after the colon, without a parenthesised note.
std::u16string ExpectedVersion(const std::string& version_line) {
  std::string value = version_line.substr(version_line.find(':') + 1);
  if (const size_t paren = value.find(" ("); paren != std::string::npos) value.resize(paren);
  while (!value.empty() && value.front() == ' ') value.erase(value.begin());
  return DecodeUtf8(value);
}

TEST(RealReports, EachGivesItsVersionAndItsSections) {
  const std::string dir = QUELMORA_SHARED_REPORTS_DIR;
  const std::vector<IndexedReport> reports = ReadIndex(dir);
  if (reports.empty()) GTEST_SKIP() << "no real reports at " << dir;

  const char* titles[kSectionCount] = {"DirectX Debug Levels", "DirectInput Devices",
                                       "DirectShow Filters",
                                       "Video Compressors:", "Audio Compressors:"};
  for (const IndexedReport& report : reports) {
    SCOPED_TRACE(report.file);
    const ReportResult r = LoadReport(test::ToNativePath(dir + "/" + report.file));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.version, ExpectedVersion(report.version_line));
    for (size_t s = 0; s < kSectionCount; ++s) {
      const bool listed = report.sections.find(titles[s]) != std::string::npos;
      EXPECT_EQ(!r.sections[s].empty(), listed) << titles[s];
      // Captured lines are trimmed, and numbered sections start with entry 1.
      for (size_t i = 0; i < r.sections[s].size(); ++i) {
        EXPECT_EQ(Trim(r.sections[s][i]), r.sections[s][i]);
      }
      if (listed && kSectionRules[s].numbered) {
        EXPECT_EQ(r.sections[s][0].substr(0, 3), u"1. ");
      }
    }
  }
}

}  // namespace
}  // namespace quelmora
