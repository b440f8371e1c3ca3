#include "tools/json_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "report/load_report.h"
#include "tests/report/test_support.h"
#include "tools/report_dump.h"

namespace quelmora {
namespace {

std::string JsonString(std::string_view text) {
  std::string out;
  AppendJsonString(out, text);
  return out;
}

TEST(JsonString, EscapesQuotesBackslashesAndControlsOnly) {
  const struct {
    const char* name;
    std::string text;
    std::string json;
  } cases[] = {
      {"plain", "Codec A", R"("Codec A")"},
      {"empty", "", R"("")"},
      {"quote and backslash", R"(say "C:\dx")", R"("say \"C:\\dx\"")"},
      {"line ends and tab", "a\r\n\tb", R"("a\u000d\u000a\u0009b")"},
      {"lowest and highest control", std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
      {"DEL and slash stay", "\x7f/", "\"\x7f/\""},
      {"non-ASCII stays UTF-8", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
       "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(JsonString(c.text), c.json);
  }
}

TEST(JsonLine, OkResultWithItsListsEmptyOrNot) {
  const ReportResult r = InterpretReportBytes(
      "DirectX Version: 12 (x)\r\nAudio Compressors:\r\nSound \"One\",a.dll\r\n\r\n");
  EXPECT_EQ(FormatJsonLine("dir/a.txt", r, LoadFailure::kNone),
            R"({"file":"dir/a.txt","result":"ok","version":"12","debug_levels":[],)"
            R"("input_devices":[],"directshow_filters":[],"video_compressors":[],)"
            R"("audio_compressors":["1. Sound \"One\"","a.dll"]})"
            "\n");
}

TEST(JsonLine, ErrorCarriesItsReason) {
  const std::string lists = R"("debug_levels":[],"input_devices":[],"directshow_filters":[],)"
                            R"("video_compressors":[],"audio_compressors":[]})"
                            "\n";
  const struct {
    LoadError failure;
    const char* reason;
  } cases[] = {
      {LoadFailure::kMissing, "the file is missing"},
      {LoadFailure::kUnreadable, "the file cannot be read"},
      {LoadFailure::kNoVersion, "the report has no version line"},
      {{LoadFailure::kUnreadable, {"CreateFileW", ErrorCodes::kWindows, 5}},
       "the file cannot be read: access denied"},
      {{LoadFailure::kMissing, {"CreateFileW", ErrorCodes::kWindows, 3}},
       "the file is missing: path not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    EXPECT_EQ(FormatJsonLine("b.txt", ReportResult{}, c.failure),
              std::string(R"({"file":"b.txt","result":"error","reason":")") + c.reason +
                  R"(","version":"",)" + lists);
  }
}

TEST(JsonLine, LoneSurrogateBecomesTheReplacementCharacter) {
  ReportResult r;
  r.version = std::u16string{u'V', 0xD800, u'1'};
  EXPECT_NE(FormatJsonLine("c", r, LoadFailure::kNone)
                .find("\"version\":\"V\xEF\xBF\xBD"
                      "1\""),
            std::string::npos);
}

// What report-dump --json prints for fixtures (the missing one in the
// middle), whole line by whole line, and its exit status.
TEST(ReportDumpJson, SeveralFilesOneLineEachInOrderAndAMissingOneStopsNothing) {
  const std::vector<std::string> names = {"sample-report.txt", "not-there.txt", "no-version.txt",
                                          "sample-report-utf16le.txt"};
  std::vector<NativePath> paths;
  for (const std::string& name : names) paths.push_back(test::FixturePath(name.c_str()));
  std::FILE* out = std::tmpfile();
  const int status = RunReportDump(DumpFormat::kJson, paths, names, out);
  std::rewind(out);
  std::vector<std::string> lines;
  std::string line;
  for (int c; (c = std::fgetc(out)) != EOF;) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  std::fclose(out);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(line, "") << "the output does not end with a line end";
  // The sample report's lists, as the window's five memos show them.
  const std::string sample =
      R"j("version":"Build 99.1",)j"
      R"j("debug_levels":["Alpha part: 0/4 (plain)","Beta part:  2/4 (extra)"],)j"
      R"j("input_devices":["Device Name: Sample Pad","Attached: 1","",)j"
      R"j("Device Name: Sample Board","Attached: 1"],)j"
      R"j("directshow_filters":["1. Filter Alpha","alpha.dll,1.00.0001","","2. Filter Beta",)j"
      R"j("beta.dll"],)j"
      R"j("video_compressors":["1. Codec Video A","1.2","","2. Codec Video B"],)j"
      R"j("audio_compressors":["1. Codec Audio A","auda.dll"]})j";
  const std::string nothing =
      R"("version":"","debug_levels":[],"input_devices":[],"directshow_filters":[],)"
      R"("video_compressors":[],"audio_compressors":[]})";
  const std::vector<std::string> expected = {
      R"({"file":"sample-report.txt","result":"ok",)" + sample,
      R"({"file":"not-there.txt","result":"error","reason":"the file is missing: file not found",)" +
          nothing,
      R"({"file":"no-version.txt","result":"error","reason":"the report has no version line",)" +
          nothing,
      R"({"file":"sample-report-utf16le.txt","result":"ok",)" + sample,
  };
  EXPECT_EQ(lines, expected);
}

TEST(ReportDumpArguments, OptionsFilesAndWrongUsage) {
  const struct {
    std::vector<std::string> arguments;
    DumpFormat format;
    bool help;
    std::vector<size_t> files;
    bool wrong;
  } cases[] = {
      {{"a.txt"}, DumpFormat::kText, false, {0}, false},
      {{"--json", "a.txt", "b.txt"}, DumpFormat::kJson, false, {1, 2}, false},
      {{"a.txt", "--json"}, DumpFormat::kJson, false, {0}, false},
      {{"--", "--json", "-"}, DumpFormat::kText, false, {1, 2}, false},
      {{"--help"}, DumpFormat::kText, true, {}, false},
      {{}, DumpFormat::kText, false, {}, true},
      {{"--json"}, DumpFormat::kJson, false, {}, true},
      {{"--jsn", "a.txt"}, DumpFormat::kText, false, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - cases);
    const DumpRequest request = ParseDumpArguments(c.arguments);
    EXPECT_EQ(!request.error.empty(), c.wrong);
    if (c.wrong) continue;
    EXPECT_EQ(request.format, c.format);
    EXPECT_EQ(request.help, c.help);
    EXPECT_EQ(request.files, c.files);
  }
}

}  // namespace
}  // namespace quelmora
