// The categories of "DirectShow Filters" as data: each heading, in the
// report's language, over its entries; in --json, and compared in --diff
// by entry name within a category. The window's list keeps its own rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "report/compare/report_diff.h"
#include "report/encoding/text_decoder.h"
#include "report/load_report.h"
#include "report/report_stream.h"
#include "tests/report/test_support.h"
#include "tests/tools/tools_test_support.h"
#include "tools/diff_format.h"

namespace quelmora {
namespace {

// Each category as "heading: name|field,field; name|...", a line feed in a
// name as "/".
test::Strings CategoriesOf(const Reading& reading) {
  test::Strings listed;
  const SectionFacts& section = reading.Facts(FactSectionId::kDirectShowCategories);
  for (size_t c = 0; c < section.categories.size(); ++c) {
    const EntryCategory& category = section.categories[c];
    std::string line = std::string(reading.Text(category.heading)) + ":";
    for (std::uint32_t e = category.first; e < category.first + category.count; ++e) {
      const ListEntry& entry = section.entries[e];
      std::string name(reading.Text(entry.name()));
      for (char& ch : name) {
        if (ch == '\n') ch = '/';
      }
      line += (e == category.first ? " " : "; ") + name + "|" +
              (entry.has_fields() ? std::string(reading.Text(entry.fields())) : "(none)");
    }
    listed.push_back(line);
  }
  return listed;
}

Reading ReadFixture(const std::string& name, FactSectionSet facts = FactSectionSet::All()) {
  std::vector<Reading> readings;
  CodePageDecoder code_pages;
  const std::string bytes = test::ReadFixture(name.c_str());
  ReportStream stream(
      ChooseEncoding(bytes, CodePageChoice::Auto()), code_pages, FileKind{}, facts,
      [&](Reading&& reading, ReportPlace) { readings.push_back(std::move(reading)); });
  stream.Feed(bytes);
  stream.Finish();
  EXPECT_EQ(readings.size(), 1u);
  return std::move(readings.front());
}

TEST(DirectShowCategories, EachHeadingOverItsEntriesAsWritten) {
  const Reading reading = ReadFixture("directshow-categories.txt");
  EXPECT_TRUE(reading.verdict.whole() && reading.verdict.may_be_cut.empty())
      << reading.verdict.partial << reading.verdict.may_be_cut;
  EXPECT_EQ(
      CategoriesOf(reading),
      (test::Strings{
          "DirectShow Filters: WMAudio Decoder DMO|0x00800800,1,1,WMADMOD.DLL,10.00.26100.4768; "
          "Filter Without Fields|(none)",
          "WDM \xE3\x82\xB9\xE3\x83\x88\xE3\x83\xAA\xE3\x83\xBC\xE3\x83\xA0 "
          "\xE3\x82\xAD\xE3\x83\xA3\xE3\x83\x97\xE3\x83\x81\xE3\x83\xA3 "
          "\xE3\x83\x87\xE3\x83\x90\xE3\x82\xA4\xE3\x82\xB9: "
          "USB Camera|0x00200000,1,1,ksproxy.ax,10.00.26100.4768; |0x00000000,0,0,,",
          "Video Compressors: MJPEG Compressor|0x00200000,0,0,quartz.dll,10.00.26100.4768",
          "Video Capture Sources: USB Camera|0x00200000,1,1,ksproxy.ax,10.00.26100.4768",
          "Audio Renderers: Speakers/(USB Audio)|0x00200000,1,0,quartz.dll,10.00.26100.4768; "
          "Default DirectSound Device|0x00800000,1,0,quartz.dll,10.00.26100.4768",
      }));
  // The window's lists are what they are without the facts: the first
  // category, and the compressors, by their own rules.
  const Reading window = ReadFixture("directshow-categories.txt", FactSectionSet::None());
  for (size_t list = 0; list < kListCount; ++list) {
    EXPECT_EQ(test::ListOf(reading, list), test::ListOf(window, list)) << list;
  }
  EXPECT_EQ(test::ListOf(reading, 2),
            (test::Strings{"1. WMAudio Decoder DMO", "WMADMOD.DLL,10.00.26100.4768", "",
                           "2. Filter Without Fields"}));
  EXPECT_TRUE(window.Facts(FactSectionId::kDirectShowCategories).categories.empty());
}

TEST(DirectShowCategories, EntriesBeforeAHeadingAndASectionReadAgain) {
  const std::string filters = test::Section("DirectShow Filters", "Loose,0x1\n\nA:\nX,1,2\n");
  const Reading reading = InterpretReportBytes(filters + filters);
  EXPECT_EQ(CategoriesOf(reading),
            (test::Strings{": Loose|0x1", "A: X|1,2", ": Loose|0x1", "A: X|1,2"}));
  // Nothing but headings and blank lines: categories without entries.
  EXPECT_EQ(CategoriesOf(InterpretReportBytes(test::Section("DirectShow Filters", "A:\n\nB:\n"))),
            (test::Strings{"A:", "B:"}));
}

TEST(DirectShowCategories, JsonOneObjectPerCategoryInReportOrder) {
  const std::string line =
      test::FormatJsonLine("c.txt", ReadFixture("directshow-categories.txt"), LoadFailure::kNone);
  EXPECT_NE(
      line.find(
          R"j("system_devices":[],"directshow_categories":[{"category":"DirectShow Filters","entries":[)j"
          R"j({"name":"WMAudio Decoder DMO","fields":["0x00800800","1","1","WMADMOD.DLL","10.00.26100.4768"]},)j"
          R"j({"name":"Filter Without Fields","fields":[]}]},)j"
          R"j({"category":"WDM )j"
          "\xE3\x82\xB9\xE3\x83\x88\xE3\x83\xAA\xE3\x83\xBC\xE3\x83\xA0 "
          "\xE3\x82\xAD\xE3\x83\xA3\xE3\x83\x97\xE3\x83\x81\xE3\x83\xA3 "
          "\xE3\x83\x87\xE3\x83\x90\xE3\x82\xA4\xE3\x82\xB9"
          R"j(","entries":[{"name":"USB Camera","fields":["0x00200000","1","1","ksproxy.ax","10.00.26100.4768"]},)j"
          R"j({"name":"","fields":["0x00000000","0","0","",""]}]},)j"
          R"j({"category":"Video Compressors","entries":[)j"
          R"j({"name":"MJPEG Compressor","fields":["0x00200000","0","0","quartz.dll","10.00.26100.4768"]}]},)j"
          R"j({"category":"Video Capture Sources","entries":[)j"
          R"j({"name":"USB Camera","fields":["0x00200000","1","1","ksproxy.ax","10.00.26100.4768"]}]},)j"
          R"j({"category":"Audio Renderers","entries":[)j"
          R"j({"name":"Speakers\u000a(USB Audio)","fields":["0x00200000","1","0","quartz.dll","10.00.26100.4768"]},)j"
          R"j({"name":"Default DirectSound Device","fields":["0x00800000","1","0","quartz.dll","10.00.26100.4768"]}]}],)j"
          R"j("error_reports":[{"record":"WER9","":"No Data"}])j"),
      std::string::npos)
      << line;
}

// A virtual camera installed: one change, in its category, by its name;
// the categories the window's lists compare are not compared twice.
TEST(DirectShowCategories, ADiffByEntryNameWithinACategory) {
  const Reading before = ReadFixture("directshow-categories.txt");
  const Reading camera = ReadFixture("directshow-virtual-camera.txt");
  const std::vector<ReportChange> changes = CompareReports(before, camera);
  ASSERT_EQ(changes.size(), 1u);
  const ReportChange& added = changes.front();
  EXPECT_EQ(DiffPartKey(added.part), "directshow_categories");
  EXPECT_EQ(added.category, "Video Capture Sources");
  EXPECT_EQ(added.label, "OBS Virtual Camera");
  EXPECT_EQ(added.kind, ChangeKind::kAdded);
  EXPECT_EQ(DiffLine(added),
            "directshow category \"Video Capture Sources\": + OBS Virtual Camera: "
            "0x00200000,0,1,obs-virtualcam-module64.dll,30.0.2.0");
  std::string text;
  WriteDiffText(changes, false, [&](std::string_view piece) { text += piece; });
  EXPECT_EQ(text, "directshow categories: \"Video Capture Sources\" 1 added (--all shows them)\n");
  std::string json;
  AppendDiffJson(json, {"a", "", ""}, {"b", "", ""}, changes);
  EXPECT_NE(json.find(R"j({"part":"directshow_categories","category":"Video Capture Sources",)j"
                      R"j("entry":"OBS Virtual Camera","change":"added",)j"
                      R"j("new":"0x00200000,0,1,obs-virtualcam-module64.dll,30.0.2.0",)j"),
            std::string::npos)
      << json;
  EXPECT_TRUE(CompareReports(camera, camera).empty());

  // A filter's new version is one change; a category gone, each of its
  // entries removed; the window's lists compare their own categories.
  const std::string old_filters = test::Section(
      "DirectShow Filters",
      "\nDirectShow Filters:\nF,1,a.dll,1.0\n\nVideo Compressors:\nC,1,c.dll,1\n\n"
      "WDM Streaming Capture Devices:\nCam,1,ks.ax,1.0\n\nBDA CP/CA Filters:\nTag,1,e.dll,1\n\n"
      "Audio Renderers:\nSAMSUNG\n     (5- HD,1,q.dll,1\n");
  std::string new_filters = old_filters;
  new_filters.replace(new_filters.find("ks.ax,1.0"), 9, "ks.ax,2.0");
  new_filters.replace(new_filters.find("a.dll,1.0"), 9, "a.dll,1.1");
  new_filters.replace(new_filters.find("c.dll,1"), 7, "c.dll,2");
  new_filters.resize(new_filters.find("BDA CP/CA Filters:"));
  std::vector<std::string> lines;
  for (const ReportChange& change :
       CompareReports(InterpretReportBytes("DirectX Version: 12\n" + old_filters),
                      InterpretReportBytes("DirectX Version: 12\n" + new_filters))) {
    lines.push_back(DiffLine(change));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "directshow category \"WDM Streaming Capture Devices\": Cam: 1,ks.ax,1.0 -> "
                       "1,ks.ax,2.0",
                       "directshow category \"BDA CP/CA Filters\": - Tag: 1,e.dll,1",
                       // A name on two lines, on one line of its own.
                       "directshow category \"Audio Renderers\": - SAMSUNG (5- HD: 1,q.dll,1",
                       "directshow filters: F: 1.0 -> 1.1",
                       "video compressors: C: 1 -> 2",
                   }));
}

// The real reports: the first category is the window's, the last "Audio
// Renderers", each entry a name and five fields; the headings in the
// machine's language where it wrote them so.
TEST(DirectShowCategories, TheRealReports) {
  const test::Strings names = test::RealReportNames();
  if (names.empty()) GTEST_SKIP() << "no real reports at " << QUELMORA_SHARED_REPORTS_DIR;
  size_t reports = 0;
  for (const std::string& file : names) {
    SCOPED_TRACE(file);
    const Reading reading =
        InterpretReportBytes(test::RealReportBytes(file), CodePageChoice::Auto());
    const SectionFacts& section = reading.Facts(FactSectionId::kDirectShowCategories);
    if (!section.found) continue;
    ++reports;
    ASSERT_GT(section.categories.size(), 10u);
    EXPECT_EQ(reading.Text(section.categories[0].heading), "DirectShow Filters");
    EXPECT_EQ(reading.Text(section.categories.back().heading), "Audio Renderers");
    EXPECT_EQ(section.categories[0].count, reading.lists[2].entries.size());
    for (size_t e = 0; e < section.entries.size(); ++e) {
      const std::string_view fields = reading.Text(section.entries[e].fields());
      EXPECT_EQ(std::count(fields.begin(), fields.end(), ','), 4)
          << reading.Text(section.entries[e].line);
    }
  }
  EXPECT_EQ(reports, 33u);
  const Reading japanese =
      InterpretReportBytes(test::RealReportBytes("02-vista-cp932-ja.txt"), CodePageChoice::Auto());
  const std::string capture =
      "WDM \xE3\x82\xB9\xE3\x83\x88\xE3\x83\xAA\xE3\x83\xBC\xE3\x83\xA0 "
      "\xE3\x82\xAD\xE3\x83\xA3\xE3\x83\x97\xE3\x83\x81\xE3\x83\xA3 "
      "\xE3\x83\x87\xE3\x83\x90\xE3\x82\xA4\xE3\x82\xB9";
  const test::Strings categories = CategoriesOf(japanese);
  EXPECT_TRUE(std::any_of(categories.begin(), categories.end(),
                          [&](const std::string& c) { return c.rfind(capture + ":", 0) == 0; }));
  // A name the tool wrote on two lines is one entry's.
  const Reading german = InterpretReportBytes(test::RealReportBytes("05-win7-ansi1252-de.txt"),
                                              CodePageChoice::Auto());
  EXPECT_EQ(CategoriesOf(german).back().substr(0, 45),
            "Audio Renderers: SAMSUNG/(5- High Definitio|0");
}

}  // namespace
}  // namespace quelmora
