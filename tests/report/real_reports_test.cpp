// Every real report collected in the shared folder reads without error and
// gives the version and the sections its index says it holds.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "report/encoding/decode.h"
#include "report/load_report.h"
#include "report/base/text.h"
#include "report/encoding/text_convert.h"
#include "tests/report/test_support.h"

namespace quelmora {
namespace {

struct IndexedReport {
  std::string file;
  std::string version_line;  // as the index gives it, ASCII
  std::string sections;      // "(none)" or titles separated by ", "
  std::string notes;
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
               sections = column("sections_present"), notes = column("notes");
  while (std::getline(in, line)) {
    const std::vector<std::string> f = SplitTabs(line);
    if (f.size() > std::max({file, version, sections, notes})) {
      reports.push_back({f[file], f[version], f[sections], f[notes]});
    }
  }
  return reports;
}

// What the index's version line says, worked out independently: the text
// after the colon, without a parenthesised note.
std::string ExpectedVersion(const std::string& version_line) {
  std::string value = version_line.substr(version_line.find(':') + 1);
  if (const size_t paren = value.find(" ("); paren != std::string::npos) value.resize(paren);
  while (!value.empty() && value.front() == ' ') value.erase(value.begin());
  return value;
}

TEST(RealReports, EachGivesItsVersionAndItsSections) {
  const std::string dir = QUELMORA_SHARED_REPORTS_DIR;
  const std::vector<IndexedReport> reports = ReadIndex(dir);
  if (reports.empty()) GTEST_SKIP() << "no real reports at " << dir;

  const char* titles[kListCount] = {"DirectX Debug Levels", "DirectInput Devices",
                                    "DirectShow Filters",
                                    "Video Compressors:", "Audio Compressors:"};
  for (const IndexedReport& report : reports) {
    SCOPED_TRACE(report.file);
    const Reading r = LoadReport(test::ToNativePath(dir + "/" + report.file));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.Version(), ExpectedVersion(report.version_line));
    for (size_t s = 0; s < kListCount; ++s) {
      const bool listed = report.sections.find(titles[s]) != std::string::npos;
      const test::Strings lines = test::ListOf(r, s);
      EXPECT_EQ(!lines.empty(), listed) << titles[s];
      // Captured lines are trimmed, and numbered sections start with entry 1.
      for (const std::string& line : lines) EXPECT_EQ(Trim(line), line);
      if (listed && kListRules[s].numbered) {
        EXPECT_EQ(lines[0].substr(0, 3), "1. ");
      }
    }
  }
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Read in the code page that each report names, none needs a character
// that could not be decoded, unless the index says its bytes are damaged.
TEST(RealReports, EachDecodesInItsOwnCodePage) {
  const std::string dir = QUELMORA_SHARED_REPORTS_DIR;
  const std::vector<IndexedReport> reports = ReadIndex(dir);
  if (reports.empty()) GTEST_SKIP() << "no real reports at " << dir;
  for (const IndexedReport& report : reports) {
    SCOPED_TRACE(report.file);
    if (report.notes.find("damaged") != std::string::npos) continue;
    const std::string text =
        test::DecodeWholeText(ReadAll(dir + "/" + report.file), CodePageChoice::Auto());
    EXPECT_EQ(text.find("\uFFFD"), std::string::npos);
  }
}

// Written by hand from the files: how many display and sound devices each
// has, its first card's name and driver version, and its Windows.
TEST(RealReports, FactsOfReportsOfEachWindowsAndCodePage) {
  const std::string dir = QUELMORA_SHARED_REPORTS_DIR;
  if (ReadIndex(dir).empty()) GTEST_SKIP() << "no real reports at " << dir;
  const struct {
    const char* file;
    size_t displays;
    size_t sounds;
    std::string card;
    std::string driver;
    std::string windows;
  } cases[] = {
      {"02-vista-cp932-ja.txt", 1, 1, "ATI Radeon HD 4800 Series", "8.17.0010.1129 (English)",
       "Windows Vista? Home Premium (6.0, Build 6002) Service Pack 2 "
       "(6002.lh_sp2rtm.090410-1830)"},
      {"03-win7-ascii.txt", 1, 2, "AMD Mobility Radeon HD 5800 Series", "14.100.0.0",
       "Windows 7 Home Premium 64-bit (6.1, Build 7601) Service Pack 1 "
       "(7601.win7sp1_gdr.140303-2144)"},
      {"05-win7-ansi1252-de.txt", 1, 3, "NVIDIA GeForce GT 240M", "8.16.11.8691",
       "Windows 7 Home Premium 64-bit (6.1, Build 7600) (7600.win7_gdr.130318-1532)"},
      {"08-win7-gbk-zh.txt", 1, 1, "", "",
       "Windows 7 旗舰版 64-bit (6.1, Build 7601) Service Pack 1 (7601.win7sp1_gdr.130828-1532)"},
      {"09-win81-ansi1252.txt", 1, 1, "Intel(R) HD Graphics Family", "10.18.10.3960",
       "Windows 8.1 Pro with Media Center 64-bit (6.3, Build 9600) "
       "(9600.winblue_gdr.131006-1505)"},
      {"12-win10-ascii.txt", 2, 5, "NVIDIA GeForce RTX 3090", "31.0.15.3118",
       "Windows 10 Home 64-bit (10.0, Build 19045) (19041.vb_release.191206-1406)"},
      {"17-win10-ansi1251-ru.txt", 2, 1, "Intel(R) UHD Graphics 630", "31.0.101.2134",
       "Windows 10 Корпоративная LTSC 64-bit (10.0, Build 19044) (19041.vb_release.191206-1406)"},
      {"19-win10-ansi1250-cs.txt", 1, 5, "NVIDIA GeForce RTX 2070", "27.21.14.6611",
       "Windows 10 Home 64-bit (10.0, Build 19042) (19041.vb_release.191206-1406)"},
      {"25-win11-utf8.txt", 3, 3, "Intel(R) Iris(R) Xe Graphics", "31.0.101.4502",
       "Windows 11 Enterprise 64-bit (10.0, Build 22621) (22621.ni_release.220506-1250)"},
      {"31-win11-ansi1254-tr.txt", 2, 2, "Intel(R) Iris(R) Xe Graphics", "31.0.101.4032",
       "Windows 11 Pro 64-bit (10.0, Build 22631) (22621.ni_release.220506-1250)"},
      {"32-win11-ansi1250-pl.txt", 1, 5, "NVIDIA GeForce GT 1030", "31.0.15.2802",
       "Windows 11 Home 64-bit (10.0, Build 22623) (22621.ni_release.220506-1250)"},
      {"33-win11-cp932-ja.txt", 1, 4, "NVIDIA GeForce RTX 4070", "32.0.15.8115",
       "Windows 11 Home 64-bit (10.0, Build 26100) (26100.ge_release.240331-1435)"},
      {"35-win11-cp950-zh-tw.txt", 1, 1, "AMD Radeon(TM) Graphics", "31.0.12002.92",
       "Windows 11 專業版 64-bit (10.0, Build 26200) (26100.ge_release.240331-1435)"},
      {"36-win11-cp949-ko.txt", 3, 4, "NVIDIA GeForce RTX 4070 Ti SUPER", "32.0.15.9649",
       "Windows 11 Pro 64-bit (10.0, Build 26200) (26100.ge_release.240331-1435)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const Reading r =
        LoadReport(test::ToNativePath(dir + "/" + c.file), nullptr, CodePageChoice::Auto());
    EXPECT_EQ(r.Objects(FactSectionId::kDisplayDevices), c.displays);
    EXPECT_EQ(r.Objects(FactSectionId::kSoundDevices), c.sounds);
    ASSERT_GT(r.Objects(FactSectionId::kDisplayDevices), 0u);
    const ObjectView first_card = r.Object(FactSectionId::kDisplayDevices, 0);
    EXPECT_EQ(first_card.Find("Card name"), c.card);
    EXPECT_EQ(first_card.Find("Driver Version"), c.driver);
    ASSERT_GT(r.Objects(FactSectionId::kSystem), 0u);
    EXPECT_EQ(r.Object(FactSectionId::kSystem, 0).Find("Operating System"), c.windows);
  }
}

// Device names in their own scripts, as the reports' machines showed them.
TEST(RealReports, DeviceNamesReadInTheirOwnScript) {
  const std::string dir = QUELMORA_SHARED_REPORTS_DIR;
  if (ReadIndex(dir).empty()) GTEST_SKIP() << "no real reports at " << dir;
  auto load = [&](const char* file) {
    return LoadReport(test::ToNativePath(dir + "/" + file), nullptr, CodePageChoice::Auto());
  };
  auto sound = [&](const char* file, size_t device) {
    const Reading r = load(file);
    if (device >= r.Objects(FactSectionId::kSoundDevices)) return std::string("(none)");
    return std::string(
        r.Object(FactSectionId::kSoundDevices, device).Find("Description").value_or(""));
  };
  EXPECT_EQ(test::ListOf(load("17-win10-ansi1251-ru.txt"), 1).at(0), "Device Name: Мышь");
  EXPECT_EQ(sound("32-win11-ansi1250-pl.txt", 0), "Głośniki (2 — G55)");
  EXPECT_EQ(sound("33-win11-cp932-ja.txt", 1), "スピーカー (Realtek(R) Audio)");
  EXPECT_EQ(sound("08-win7-gbk-zh.txt", 0), "扬声器 (Realtek High Definition Audio)");
  EXPECT_EQ(sound("36-win11-cp949-ko.txt", 3), "스피커(Realtek(R) Audio)");
}

}  // namespace
}  // namespace quelmora
