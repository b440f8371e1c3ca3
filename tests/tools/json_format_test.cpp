#include "tools/json_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "report/load_report.h"
#include "report/model/reading_writer.h"
#include "report/encoding/text_convert.h"
#include "tests/report/test_support.h"
#include "tests/tools/tools_test_support.h"

namespace quelmora {
namespace {

using test::FormatDump;
using test::FormatJsonLine;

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

// The facts of a report without any of their sections, and the end of a
// line of a text read in the system's code page.
const std::string kNoDevices = R"("directinput_devices":[])";
const std::string kNoFactsBut = R"("system":{},"notes":{},"display_devices":[],"sound_devices":[],)"
                                R"("sound_capture_devices":[],"video_capture_devices":[],)";
const std::string kBeforeCategories = R"(,"usb_devices":[],"drives":[],"system_devices":[],)";
const std::string kAfterDevices =
    kBeforeCategories + R"("directshow_categories":[],"error_reports":[],"findings":[])";
const std::string kReadAsSystem =
    R"(,"code_page":")" + std::to_string(SystemCodePage()) + R"(","code_page_from":"system"})";
const std::string kNoFacts = kNoFactsBut + kNoDevices + kAfterDevices + kReadAsSystem;
// Of a file whose text was never read.
const std::string kNothingRead = kNoFactsBut + kNoDevices + kAfterDevices + "}";
// What every fixture without System Information or a device section is.
const std::string kFragment =
    R"("partial":"this looks like part of a report: it has no System Information and no )"
    R"(device section",)";

// Text from a UTF-16 report, as the reading keeps it (lone surrogates in
// three bytes of their own), is written as UTF-8 with a lone surrogate as
// U+FFFD.
TEST(JsonString, Utf16TextIsWrittenAsUtf8) {
  const struct {
    const char* name;
    std::u16string text;
    std::string json;
  } cases[] = {
      {"escapes as for UTF-8", u"a\"\\\n", R"("a\"\\\u000a")"},
      {"two and three bytes", u"é€", "\"\xC3\xA9\xE2\x82\xAC\""},
      {"a surrogate pair is one character", u"\U0001F600", "\"\xF0\x9F\x98\x80\""},
      {"a lone surrogate becomes U+FFFD", std::u16string{u'a', 0xDC00}, "\"a\xEF\xBF\xBD\""},
      {"a lone high surrogate too", std::u16string{0xD83D, u'a'},
       "\"\xEF\xBF\xBD"
       "a\""},
      {"two lone ones", std::u16string{0xDC00, 0xD800}, "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"the last character before the surrogates stays", u"\uD7FF\uE000",
       "\"\xED\x9F\xBF\xEE\x80\x80\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string kept;
    AppendWtf8(c.text, kept);
    std::string out;
    AppendJsonString(out, kept);
    EXPECT_EQ(out, c.json);
    // The same text as valid UTF-8 reads the same.
    std::string from_utf8;
    AppendJsonString(from_utf8, ToUtf8(c.text));
    EXPECT_EQ(from_utf8, c.json);
  }
}

// Runs of characters that need no escape are copied many at a time: a
// character that does, or one outside ASCII, is written right at any place
// of a long string. A character whose code holds a quote's or a control's
// byte is no quote or control, and one that starts like a kept surrogate
// is no surrogate.
TEST(JsonString, EveryPlaceOfALongString) {
  const struct {
    const char* name;
    std::u16string unit;
    std::string json;
  } cases[] = {
      {"quote", u"\"", R"(\")"},
      {"backslash", u"\\", R"(\\)"},
      {"control", u"\x01", R"(\u0001)"},
      {"DEL", u"\x7f", "\x7f"},
      {"two bytes", u"\u00e9", "\xC3\xA9"},
      {"a quote's low byte", u"\u0122", "\xC4\xA2"},
      {"a control's low byte", u"\u010A", "\xC4\x8A"},
      {"a surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"a lone low surrogate", std::u16string{0xDFFF}, "\xEF\xBF\xBD"},
      {"a lone high surrogate", std::u16string{0xD800}, "\xEF\xBF\xBD"},
      {"a character that starts as a surrogate's bytes do", u"\uD7FF", "\xED\x9F\xBF"},
      {"the first of them", u"\uD000", "\xED\x80\x80"},
  };
  constexpr size_t kLength = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t place = 0; place < kLength; ++place) {
      SCOPED_TRACE(place);
      const std::u16string before(place, u'a');
      const std::u16string after(kLength - place - 1, u'a');
      const std::string expected =
          "\"" + std::string(place, 'a') + c.json + std::string(kLength - place - 1, 'a') + "\"";
      const std::u16string text = before + c.unit + after;
      std::string kept;
      AppendWtf8(text, kept);
      std::string out;
      AppendJsonString(out, kept);
      EXPECT_EQ(out, expected);
      std::string from_utf8;
      AppendJsonString(from_utf8, ToUtf8(text));
      EXPECT_EQ(from_utf8, expected);
    }
  }
}

TEST(JsonWriter, CommasBetweenMembersAndItemsOnly) {
  std::string out = "before ";
  {
    // What is written is in `out` once the writer is gone.
    JsonWriter json(out);
    json.BeginObject();
    json.Key("a");
    json.BeginArray();
    json.EndArray();
    json.Key("b");
    json.BeginArray();
    json.String("x");
    json.BeginObject();
    json.EndObject();
    json.Number(12);
    json.Bool(false);
    json.EndArray();
    json.Key("c");
    json.String("y");
    json.EndObject();
  }
  EXPECT_EQ(out, R"(before {"a":[],"b":["x",{},12,false],"c":"y"})");
}

// A text split at a separator into an array of strings, each escaped as
// any: one run, and for a long text a piece at a time; the array a value
// among others.
TEST(JsonWriter, StringsSplitAtASeparator) {
  auto split = [](std::string_view text) {
    std::string out;
    {
      JsonWriter json(out);
      json.BeginArray();
      json.String("before");
      json.StringsSplitAt(text, ',');
      json.String("after");
      json.EndArray();
    }
    return out;
  };
  auto expected = [](std::string_view text) {
    std::string out = R"(["before",[)";
    size_t from = 0;
    for (size_t at; (at = text.find(',', from)) != std::string_view::npos; from = at + 1) {
      out += JsonString(text.substr(from, at - from)) + ",";
    }
    return out + JsonString(text.substr(from)) + R"(],"after"])";
  };
  std::string surrogate = "a";
  AppendWtf8(std::u16string{0xDC00}, surrogate);
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"fields", "0x00800800,1,1,WMADMOD.DLL,10.00.19041.0746"},
      {"one", "alone"},
      {"empty", ""},
      {"empty ones", ",,a,,"},
      {"escapes beside separators", "\"q\",\\,\n\x01,end"},
      {"a lone surrogate", surrogate + ",b"},
      {"long", std::string(3000, 'x') + "," + std::string(100, ',') + std::string(2000, '"')},
      {"many separators", std::string(2048, ',')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(split(c.text), expected(c.text));
  }
  EXPECT_EQ(split("a,b"), R"(["before",["a","b"],"after"])");
}

TEST(JsonWriter, ALineOfManyPiecesIsDrainedWholeAndInOrder) {
  // A line far longer than the buffer, with a string longer than a piece
  // and names written once: what reaches the drain is the line.
  std::string drained;
  const std::function<void(std::string_view)> drain = [&](std::string_view part) {
    drained += part;
  };
  std::string buffer;
  std::string expected = "[";
  {
    JsonWriter json(buffer, drain);
    json.BeginArray();
    for (int i = 0; i < 3000; ++i) {
      const std::string value = std::string(static_cast<size_t>(i % 97), 'x') + "\"\n";
      json.String(value);
      if (i > 0) expected += ',';
      expected += '"' + std::string(static_cast<size_t>(i % 97), 'x') + "\\\"\\u000a\"";
    }
    const std::string long_value(100000, 'y');
    json.String(long_value);
    expected += ",\"" + long_value + "\"";
    json.EndArray();
    json.EndLine();
  }
  expected += "]\n";
  EXPECT_TRUE(buffer.empty());
  EXPECT_EQ(drained, expected);
}

TEST(JsonLine, OkResultWithItsListsEmptyOrNot) {
  const Reading r = InterpretReportBytes(
      "DirectX Version: 12 (x)\r\nAudio Compressors:\r\nSound \"One\",a.dll\r\n\r\n");
  EXPECT_EQ(FormatJsonLine("dir/a.txt", r, LoadFailure::kNone),
            std::string(R"({"file":"dir/a.txt","result":"ok",)") + kFragment +
                std::string(R"("version":"12","debug_levels":[],)"
                            R"("input_devices":[],"directshow_filters":[],"video_compressors":[],)"
                            R"("audio_compressors":["1. Sound \"One\"","a.dll"],)") +
                kNoFacts + "\n");
}

// The facts follow the lists: the two sections that are one object each,
// then the three device sections, each device an object; keys are the
// report's labels as written.
TEST(JsonLine, FactsFollowTheListsAsObjectsOfLabels) {
  const Reading r = InterpretReportBytes(
      "------------------\r\nSystem Information\r\n------------------\r\n"
      "     Machine name: PC\r\n"
      "  DirectX Version: DirectX 12\r\n"
      "\r\n------------\r\nDxDiag Notes\r\n------------\r\n"
      "  Input Tab: No problems found.\r\n"
      "\r\n---------------\r\nDisplay Devices\r\n---------------\r\n"
      "  Card name: \"A\"\r\n"
      "     Driver: x\r\n"
      "     Driver: y\r\n"
      "\r\n"
      "  Card name: B\r\n");
  const std::string line = FormatJsonLine("r.txt", r, LoadFailure::kNone);
  EXPECT_NE(line.find(R"("audio_compressors":[],)"
                      R"("system":{"Machine name":"PC","DirectX Version":"DirectX 12"},)"
                      R"("notes":{"Input Tab":"No problems found."},)"
                      R"("display_devices":[{"Card name":"\"A\"","Driver":"x","Driver #2":"y"},)"
                      R"({"Card name":"B"}],"sound_devices":[],"sound_capture_devices":[],)"
                      R"("video_capture_devices":[],"directinput_devices":[],"usb_devices":[],)"
                      R"("drives":[],"system_devices":[],"directshow_categories":[],)"
                      R"("error_reports":[],"findings":[],"code_page")"),
            std::string::npos)
      << line;
}

// The numbers of our own keys are JSON numbers as JSON writes them; a line
// of the report that happens to carry one of their names stays text, digits
// and all.
TEST(JsonLine, OwnNumbersAreJsonNumbersAndTheReportsTextStaysText) {
  const Reading r = InterpretReportBytes(
      "-----------\r\nUSB Devices\r\n-----------\r\n"
      "depth: 12\r\n"
      "+ Root Hub\r\n"
      "+-+ Hub\r\n"
      "| | depth: 007\r\n"
      "\r\n------------------------\r\nDisk & DVD/CD-ROM Drives\r\n"
      "------------------------\r\n"
      "      Drive: C:\r\n Free Space: 007.5 GB\r\n");
  const std::string line = FormatJsonLine("r.txt", r, LoadFailure::kNone);
  EXPECT_NE(line.find(R"("usb_devices":[{"depth":"12"},{"name":"Root Hub","depth":0},)"
                      R"({"name":"Hub","depth":1,"depth #2":"007"}],)"
                      R"("drives":[{"Drive":"C:","Free Space":"007.5 GB","free_space_gb":7.5}])"),
            std::string::npos)
      << line;
}

// The typed keys beside the labels: the DirectX version after the version,
// the memory after the report's time, a display device's numbers after its
// labels and its driver date; none where a value does not read as one. A
// label of the report by the name of one of them is numbered.
TEST(JsonLine, TypedKeysStandBesideTheLabelsTheyAreReadFrom) {
  const Reading r = InterpretReportBytes(
      "------------------\r\nSystem Information\r\n------------------\r\n"
      "Time of this report: 9/24/2024, 07:59:11\r\n"
      "             Memory: 32768MB RAM\r\n"
      "    DirectX Version: DirectX 12\r\n"
      "\r\n---------------\r\nDisplay Devices\r\n---------------\r\n"
      "       Card name: A\r\n       Vendor ID: 0x10DE\r\n       Device ID: 0x2704\r\n"
      "Dedicated Memory: 16050 MB\r\n  Driver Version: 32.0.15.6109 (English)\r\n"
      "Driver Date/Size: 8/22/2024 2:00:00 AM, 1000 bytes\r\n"
      "\r\n       Card name: B\r\n  Driver Version: Unknown\r\n      vendor_id: 7\r\n");
  const std::string line = FormatJsonLine("r.txt", r, LoadFailure::kNone);
  EXPECT_NE(line.find(R"("version":"DirectX 12","directx_version":12,"debug_levels")"),
            std::string::npos)
      << line;
  EXPECT_NE(line.find(R"("Driver Date/Size":"8/22/2024 2:00:00 AM, 1000 bytes",)"
                      R"("driver_date":"2024-08-22","driver_version":"32.0.15.6109",)"
                      R"("dedicated_memory_mb":16050,"vendor_id":4318,"device_id":9988},)"
                      R"({"Card name":"B","Driver Version":"Unknown","vendor_id #2":"7"}])"),
            std::string::npos)
      << line;
  EXPECT_NE(line.find(R"("report_time":"2024-09-24T07:59:11","memory_mb":32768,"findings")"),
            std::string::npos)
      << line;
}

// What a desk would act on: after the report's time and before the code
// page, the most severe first, each with its key, level, about and sentence.
TEST(JsonLine, FindingsFollowTheReportsTimeTheMostSevereFirst) {
  const Reading r = InterpretReportBytes(
      "------------------\r\nSystem Information\r\n------------------\r\n"
      "Time of this report: 9/24/2024, 07:59:11\r\n"
      "\r\n---------------\r\nDisplay Devices\r\n---------------\r\n"
      "  Card name: Cable \"TV\"\r\n  WHQL Logo'd: No\r\n"
      "\r\n  Card name: Microsoft Basic Display Adapter\r\n");
  const std::string line = FormatJsonLine("r.txt", r, LoadFailure::kNone);
  EXPECT_NE(
      line.find(
          R"("error_reports":[],"report_time":"2024-09-24T07:59:11","findings":[)"
          R"({"key":"no-display-driver","level":"problem","about":"Microsoft Basic Display Adapter",)"
          R"("says":"Microsoft Basic Display Adapter: Windows' own basic driver runs it instead of )"
          R"(its maker's, so games and 3D programs cannot use the graphics card; install the )"
          R"(graphics driver from the maker of the card or of the computer."},)"
          R"({"key":"unsigned-driver","level":"note","about":"Cable \"TV\"","says":"The driver of )"
          R"(Cable \"TV\" is not signed by Microsoft (WHQL Logo'd: No); should the device )"
          R"(misbehave, install a signed driver from its maker."}],"code_page":)"),
      std::string::npos)
      << line;
}

// The notes of how a report was read: their keys after the quote mark,
// then the numbers of those that have one; none for a report read as the
// tool wrote it.
TEST(JsonLine, TheNotesOfHowAReportArrivedAreKeysAndNumbers) {
  Reading r = InterpretReportBytes("DirectX Version: DirectX 12\r\n");
  r.verdict.partial.clear();
  r.verdict.quote_prefix = ">";
  for (const ReadNote note :
       {ReadNote::kUtf16WithoutMark, ReadNote::kReply, ReadNote::kWrapped, ReadNote::kTextBefore}) {
    r.verdict.notes.Add(note);
  }
  r.verdict.lines_around_quote = 4;
  r.verdict.wrapped_at = 78;
  const std::string line = FormatJsonLine("r.txt", r, LoadFailure::kNone);
  EXPECT_NE(line.find(R"("result":"ok","quoted":">",)"
                      R"("read_as":["utf16_without_mark","wrapped","reply","text_before"],)"
                      R"("wrapped_at":78,"lines_around_quote":4,"version":"DirectX 12",)"),
            std::string::npos)
      << line;
  EXPECT_EQ(
      FormatJsonLine("r.txt", InterpretReportBytes("DirectX Version: 12\r\n"), LoadFailure::kNone)
          .find("read_as"),
      std::string::npos);
}

LoadError NotReport(FileKind kind) {
  LoadError error(LoadFailure::kNotReport);
  error.kind = kind;
  return error;
}

TEST(JsonLine, ErrorCarriesItsReason) {
  const std::string lists = std::string(R"("debug_levels":[],"input_devices":[],)"
                                        R"("directshow_filters":[],"video_compressors":[],)"
                                        R"("audio_compressors":[],)") +
                            kNothingRead + "\n";
  const struct {
    LoadError failure;
    const char* reason;
  } cases[] = {
      {LoadFailure::kMissing, "the file is missing"},
      {LoadFailure::kUnreadable, "the file cannot be read"},
      {LoadFailure::kNoVersion, "the report has no version line"},
      {LoadFailure::kNoText, "the file holds no text"},
      {NotReport({FileLook::kImage, "PNG"}),
       "the file is not a report: it looks like an image (PNG)"},
      {NotReport({FileLook::kReportXml, {}}),
       "the file is not a report: it looks like the XML form of a report; save the report with "
       "dxdiag /t instead"},
      {{LoadFailure::kUnreadable, {"CreateFileW", ErrorCodes::kWindows, 5}},
       "the file cannot be read: access denied"},
      {{LoadFailure::kMissing, {"CreateFileW", ErrorCodes::kWindows, 3}},
       "the file is missing: path not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    EXPECT_EQ(FormatJsonLine("b.txt", Reading{}, c.failure),
              std::string(R"({"file":"b.txt","result":"error","reason":")") + c.reason +
                  R"(","version":"",)" + lists);
  }
}

TEST(JsonLine, LoneSurrogateBecomesTheReplacementCharacter) {
  // The reading keeps the lone surrogate in three bytes of its own.
  std::string version = "V";
  AppendWtf8(std::u16string{0xD800}, version);
  version += "1";
  ASSERT_EQ(version,
            "V\xED\xA0\x80"
            "1");
  ReadingWriter writer;
  writer.SetVersion(version);
  const Reading r = writer.Finish();
  EXPECT_NE(FormatJsonLine("c", r, LoadFailure::kNone)
                .find("\"version\":\"V\xEF\xBF\xBD"
                      "1\""),
            std::string::npos);
}

// The sample report's categories of DirectShow filters, in its order: each
// entry its name and its fields, an entry without fields an empty list.
const std::string kSampleCategories =
    kBeforeCategories +
    R"j("directshow_categories":[{"category":"Group One","entries":[)j"
    R"j({"name":"Filter Alpha","fields":["0x20","1","1","alpha.dll","1.00.0001"]},)j"
    R"j({"name":"Filter Beta","fields":["0x60","2","0","beta.dll",""]}]},)j"
    R"j({"category":"Group Two","entries":[)j"
    R"j({"name":"Filter Gamma","fields":["0x80","0","1","gamma.dll","2.5"]}]},)j"
    R"j({"category":"Video Compressors","entries":[)j"
    R"j({"name":"Codec Video A","fields":["vida.dll","1.2"]},)j"
    R"j({"name":"Codec Video B","fields":[]}]},)j"
    R"j({"category":"Audio Compressors","entries":[{"name":"Codec Audio A","fields":["auda.dll"]}]}],)j"
    R"j("error_reports":[],"findings":[])j";

// What report-dump --json prints for fixtures (the missing one in the
// middle), whole line by whole line, and its exit status.
TEST(ReportDumpJson, SeveralFilesOneLineEachInOrderAndAMissingOneStopsNothing) {
  const test::Printed printed = test::ReadAndPrint(test::ReadFixtures(
      {"sample-report.txt", "not-there.txt", "no-version.txt", "sample-report-utf16le.txt"},
      DumpFormat::kJson));
  const int status = printed.status;
  std::vector<std::string> lines;
  std::string line;
  for (const char c : printed.out) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  EXPECT_EQ(printed.err, "") << "JSON tells why in the line itself";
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
      R"j("audio_compressors":["1. Codec Audio A","auda.dll"],)j" +
      kNoFactsBut +
      R"j("directinput_devices":[{"Device Name":"Sample Pad","Attached":"1"},)j"
      R"j({"Device Name":"Sample Board","Attached":"1"}])j" +
      kSampleCategories;
  const std::string nothing =
      R"("version":"","debug_levels":[],"input_devices":[],"directshow_filters":[],)"
      R"("video_compressors":[],"audio_compressors":[],)";
  const std::vector<std::string> expected = {
      R"({"file":"sample-report.txt","result":"ok",)" + kFragment + sample + kReadAsSystem,
      R"({"file":"not-there.txt","result":"error","reason":"the file is missing: file not found",)" +
          nothing + kNothingRead,
      R"({"file":"no-version.txt","result":"error","reason":"the report has no version line",)" +
          kFragment + nothing + kNoFactsBut +
          R"j("directinput_devices":[{"Device Name":"Sample Pad","Attached":"1"},)j"
          R"j({"Device Name":"Sample Board","Attached":"1"}])j" +
          kSampleCategories + kReadAsSystem,
      R"({"file":"sample-report-utf16le.txt","result":"ok",)" + kFragment + sample +
          R"(,"code_page":"utf-16","code_page_from":"byte_order_mark"})",
  };
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace quelmora
