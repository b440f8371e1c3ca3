// Error reports read by their structure, not their words: a record in any
// language, a record whose line ends were lost, each kind of event and its
// parameters, and the real reports glued again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/load_report.h"
#include "report/meaning/error_reports.h"
#include "report/model/derived.h"
#include "tests/report/test_support.h"

namespace quelmora {
namespace {

constexpr FactSectionId kRecords = FactSectionId::kErrorReports;

Reading ReadDiagnostics(const std::string& body) {
  return InterpretReportBytes(test::Section("Diagnostics", body), CodePageChoice::Auto());
}

// The name given to a parameter, or "" where it has none.
std::string NameOf(const ErrorReportFields& report, size_t p) {
  return report.names ? std::string((*report.names)[p]) : std::string();
}

// Each record by its structure: the type is the number its first line ends
// with, whatever the words and colons before it; the event is the first
// label after that line; P1 to P10 are the same in every language. The
// two other languages' labels are made up, in their style.
TEST(ErrorReports, ReadByTheirStructureInAnyLanguage) {
  const struct {
    const char* name;
    std::string body;
    const char* event;
    EventKind kind;
    const char* type;
    const char* p1;
    const char* p4;
    const char* words;
  } cases[] = {
      {"English",
       "Windows Error Reporting:\n+++ WER0 +++:\n"
       "Fault bucket 1921144002397132392, type 4\nEvent Name: APPCRASH\n"
       "Response: Not available\nCab Id: 0\n\nProblem signature:\nP1: Game.exe\nP2: 1.0\n"
       "P3: 5bec63f1\nP4: nvwgf2umx.dll\nP5: 31.0\nP6: 5c\nP7: c0000005\nP8: 0011\nP9: \nP10: \n",
       "APPCRASH", EventKind::kCrash, "4", "Game.exe", "nvwgf2umx.dll",
       "APPCRASH Game.exe in nvwgf2umx.dll (c0000005)"},
      {"Hungarian-like, the first line with colons",
       "+++ WER0 +++:\n"
       "Hibagy\xC5\xB1jt\xC5\x91: 77125, t\xC3\xADpus: 1\n"
       "Esem\xC3\xA9nyn\xC3\xA9v: APPCRASH\nV\xC3\xA1lasz: nincs\n\n"
       "Hibajegy:\nP1: Tank.exe\nP2: 2.1\nP3: 00aa\nP4: Tank.exe\nP5: 2.1\nP6: 00aa\n"
       "P7: c0000005\nP8: 00000000000e2460\n"
       "Csatolt elemek:\n\\\\?\\C:\\ProgramData\\WER\\x.dmp\n",
       "APPCRASH", EventKind::kCrash, "1", "Tank.exe", "Tank.exe",
       "APPCRASH Tank.exe in Tank.exe (c0000005)"},
      {"Arabic-like, a right-to-left mark after the type",
       "+++ WER0 +++:\n"
       "\xD8\xAD\xD8\xA7\xD9\x88\xD9\x8A\xD8\xA9 \xD8\xA7\xD9\x84\xD8\xAE\xD9\x84\xD9\x84 "
       "4455\xD8\x8C \xD8\xA7\xD9\x84\xD9\x86\xD9\x88\xD8\xB9 0\xE2\x80\x8F\n"
       "\xD8\xA7\xD8\xB3\xD9\x85 \xD8\xA7\xD9\x84\xD9\x88\xD8\xA7\xD9\x82\xD8\xB9\xD8\xA9: "
       "LiveKernelEvent\n"
       "P1: 141\nP2: ffffae8b735cf010\nP3: fffff803488b6c20\nP4: 0\n",
       "LiveKernelEvent", EventKind::kKernel, "0", "141", "0", "LiveKernelEvent 141"},
      {"its line ends lost: labels run together",
       "+++ WER0 +++:Fault bucket 1876936696145235405, type 1Event Name: APPCRASHResponse: Not "
       "availableCab Id: 0Problem signature:P1: utorrent.exeP2: 2.2.1P3: 4e4594ceP4: "
       "GDI32.dllP5: 10.0.17134.285P6: 40f0d4bdP7: c000041dP8: 000063d7P9: P10: Attached "
       "files:\\\\?\\C:\\ProgramData\\WER\\a.mdmpAnalysis symbol: Rechecking for solution: "
       "0Report Id: 8a13d73c\n",
       "APPCRASH", EventKind::kCrash, "1", "utorrent.exe", "GDI32.dll",
       "APPCRASH utorrent.exe in GDI32.dll (c000041d)"},
      {"French, glued, a no-break space before each colon",
       "+++ WER0 +++:\nD\xC3\xA9tecteur 12, type 5Nom d\xE2\x80\x99\xC3\xA9v\xC3\xA9nement"
       "\xC2\xA0: BlueScreenR\xC3\xA9ponse\xC2\xA0: Non disponibleP1\xC2\xA0: a0P2\xC2\xA0: "
       "1P3\xC2\xA0: 6P4\xC2\xA0: ffffa20a\n",
       "BlueScreen", EventKind::kKernel, "5", "a0", "ffffa20a", "BlueScreen a0"},
      {"an event no table knows",
       "+++ WER0 +++:\nFault bucket , type 0\nEvent Name: StoreAgentScanForUpdatesFailure0\n"
       "P1: Update;\nP4: 4651\n",
       "StoreAgentScanForUpdatesFailure0", EventKind::kOther, "0", "Update;", "4651",
       "StoreAgentScanForUpdatesFailure0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Reading read = ReadDiagnostics(c.body);
    ASSERT_EQ(read.Objects(kRecords), 1u);
    const ErrorReportFields& report = read.Facts(kRecords).error_reports.at(0);
    EXPECT_EQ(read.Text(report.record), "WER0");
    EXPECT_EQ(read.Text(report.event), c.event);
    EXPECT_EQ(report.kind, c.kind);
    EXPECT_EQ(read.Text(report.type), c.type);
    EXPECT_EQ(read.Text(report.p[0]), c.p1);
    EXPECT_EQ(read.Text(report.p[3]), c.p4);
    EXPECT_EQ(read.Text(report.words), c.words);
  }
}

// Where the line ends were lost, the labels after the signature are facts
// of their own again, and so is each record.
TEST(ErrorReports, ARecordWhoseLabelsRanTogetherIsSplitAgain) {
  const Reading glued = ReadDiagnostics(
      "Windows Error Reporting:+++ WER0 +++:Fault bucket 1, type 5Event Name: "
      "AppHangB1Response: Not availableCab Id: 0Problem signature:P1: steam.exeP2: 7.84P3: "
      "63eada9cP4: 3c55P5: 67246080P6: P7: P8: P9: P10: Attached files:\\\\?\\C:\\a.xml"
      "\\\\?\\C:\\b.txtThese files may be available here:\\\\?\\C:\\WER\\ReportArchive\\x"
      "Analysis symbol: Rechecking for solution: 0Report Id: 12ab+++ WER1 +++:No Data\n");
  EXPECT_EQ(test::ObjectLines(glued, kRecords),
            (test::Strings{
                "record=WER0|=Fault bucket 1, type 5|Event Name=AppHangB1|Response=Not available|"
                "Cab Id=0|Problem signature=|P1=steam.exe|P2=7.84|P3=63eada9c|P4=3c55|"
                "P5=67246080|P6=|P7=|P8=|P9=|P10=|Attached files=\\\\?\\C:\\a.xml\\\\?\\C:\\b.txt|"
                "These files may be available here=\\\\?\\C:\\WER\\ReportArchive\\x|"
                "Analysis symbol=|Rechecking for solution=0|Report Id=12ab",
                "record=WER1|=No Data"}));
  EXPECT_EQ(glued.Text(glued.Facts(kRecords).error_reports.at(0).words), "AppHangB1 steam.exe");
  EXPECT_TRUE(glued.Facts(kRecords).error_reports.at(1).event.empty());

  // What is not cut: a label of a language the table does not have that
  // ends in one it has, after a space; a path's colon; a P that does not
  // come after the last; and a record without its first line has no event.
  const Reading kept = ReadDiagnostics(
      "+++ WER0 +++:\nHibakos\xC3\xA1r 5, t\xC3\xADpus 1\nEsem\xC3\xA9ny neve: APPCRASH\n"
      "Ismeretlen Cab Id: 0\nP2: a P1: b\nCsatolva:\n\\\\?\\C:\\Report Id\\a.txt\n"
      "+++ WER1 +++:\nEvent Name: APPCRASH\nP1: Game.exe\n");
  EXPECT_EQ(test::ObjectLines(kept, kRecords),
            (test::Strings{"record=WER0|=Hibakos\xC3\xA1r 5, t\xC3\xADpus 1|"
                           "Esem\xC3\xA9ny neve=APPCRASH|Ismeretlen Cab Id=0|P2=a P1: b|"
                           "Csatolva=\\\\?\\C:\\Report Id\\a.txt",
                           "record=WER1|Event Name=APPCRASH|P1=Game.exe"}));
  EXPECT_EQ(kept.Text(kept.Facts(kRecords).error_reports.at(0).event), "APPCRASH");
  EXPECT_TRUE(kept.Facts(kRecords).error_reports.at(1).event.empty());
}

// Lines no report writes get a defined result: a line of record starts is
// as many records, and a line of one label again and again as many facts.
TEST(ErrorReports, HostileLinesGetADefinedResult) {
  std::string starts;
  for (int i = 0; i < 100000; ++i) starts += "+++ WER1 +++:";
  const Reading records = ReadDiagnostics(starts + "\n");
  ASSERT_EQ(records.Objects(kRecords), 100000u);
  EXPECT_EQ(test::ObjectLines(records, kRecords).back(), "record=WER1");

  std::string labels = "+++ WER0 +++:Fault bucket 1, type 1";
  for (int i = 0; i < 100000; ++i) labels += "Cab Id: 0";
  const Reading facts = ReadDiagnostics(labels + "\n");
  ASSERT_EQ(facts.Objects(kRecords), 1u);
  EXPECT_EQ(facts.Object(kRecords, 0).size(), 100002u);
  EXPECT_EQ(facts.Text(facts.Facts(kRecords).error_reports.at(0).type), "1");

  // A control character inside the marks is no part of the record's name,
  // which is trimmed as every value is.
  const Reading control = ReadDiagnostics("+++ WERa\x13 +++:\n");
  EXPECT_EQ(test::ObjectLines(control, kRecords).front(), "record=WERa");
}

// One record of `event` with the parameters given, P1 first.
std::string RecordOf(const std::string& event, const std::vector<std::string>& p) {
  std::string record = "+++ WER0 +++:\nFault bucket 1, type 5\nEvent Name: " + event + "\n";
  for (size_t i = 0; i < p.size(); ++i) {
    record += "P" + std::to_string(i + 1) + ": " + p[i] + "\n";
  }
  return record;
}

// Each event of the table: its kind, the names of its parameters, and what
// it is about (the program, a Store app's package name, a kernel event's
// code) in the words a desk reads.
TEST(ErrorReports, EachKindAndItsParameters) {
  const std::vector<std::string> store_crash = {"Maker.Paint_2.1.0.0_x64__8wekyb3d8bbwe",
                                                "praid:App",
                                                "2.1.0.0",
                                                "6aacf936",
                                                "ui.dll",
                                                "3.1.6.0",
                                                "a252a1e7",
                                                "c0000005",
                                                "00000000007ed2e0"};
  const std::vector<std::string> store_overrun = {"Maker.Panel_8.1.963.0_x64__56jybvy8sckqj",
                                                  "praid:Maker.Panel",
                                                  "8.1.940.0",
                                                  "6349407d",
                                                  "ntdll.dll",
                                                  "10.0.22621.580",
                                                  "1c7b2d2a",
                                                  "000000000008ea9f",
                                                  "c0000409",
                                                  "0a"};
  const struct {
    std::string event;
    std::vector<std::string> p;
    EventKind kind;
    const char* words;
    size_t named;  // a parameter whose name is checked
    const char* name;
  } cases[] = {
      {"Crash",
       {"Star Game", "1.4", "x", "star.exe"},
       EventKind::kCrash,
       "Crash star.exe",
       0,
       "product"},
      {"Crash",
       {"Star Game", "1.4", "x", "star.exe"},
       EventKind::kCrash,
       "Crash star.exe",
       3,
       "application"},
      {"AppHangXProcB1",
       {"explorer.exe", "10.0", "4d672ee4", "2a0b", "0", "app.exe", "9.0"},
       EventKind::kHang,
       "AppHangXProcB1 explorer.exe",
       5,
       "waiting_on_application"},
      {"AppHangTransient",
       {"cstrike.exe", "1.1.1.1", "3fd11900", "unknown", "unknown"},
       EventKind::kHang,
       "AppHangTransient cstrike.exe",
       3,
       ""},
      {"MoAppCrash", store_crash, EventKind::kCrash, "MoAppCrash Maker.Paint in ui.dll (c0000005)",
       1, "package_relative_id"},
      {"MoBEX", store_overrun, EventKind::kCrash, "MoBEX Maker.Panel in ntdll.dll (c0000409)", 7,
       "offset"},
      {"MoAppHang",
       {"Maker.Notes_11.2_x64__8wekyb3d8bbwe", "praid:App", "11.2", "66d57ced", "8d3c",
        "134217732"},
       EventKind::kHang,
       "MoAppHang Maker.Notes",
       4,
       "hang_signature"},
      {"MoAppHangXProc",
       {"Maker.Bar_6.1_x64__8wekyb3d8bbwe", "praid:App", "6.1", "6542e202", "2294", "2097216",
        "Other.Music_1.2_x64__zpdnekdrzrea0", "praid:Widget", "0.0.0.0"},
       EventKind::kHang,
       "MoAppHangXProc Maker.Bar",
       6,
       "waiting_on_package"},
      {"WindowsBlackScreenDiagnosticsV1",
       {"DWM", "Unknown", "ColorBits", "Hotkey", "10.0.19041.4355"},
       EventKind::kHang,
       "WindowsBlackScreenDiagnosticsV1 DWM",
       3,
       "trigger"},
      {"AppHangB1",
       {"steam.exe", "7.84", "63eada9c", "3c55", "67246080"},
       EventKind::kHang,
       "AppHangB1 steam.exe",
       4,
       "hang_type"},
      {"CLR20r3",
       {"dotnet.exe", "9.0", "68769208", "System.Private.CoreLib", "9.0", "d8dbd981", "75e0", "11",
        "System.IO.IOException"},
       EventKind::kCrash,
       "CLR20r3 dotnet.exe (System.IO.IOException)",
       8,
       "exception"},
      {"BEX64",
       {"taskmgr.exe", "10.0", "350c537c", "taskmgr.exe", "10.0", "350c537c", "0001ec94",
        "c0000409", "03"},
       EventKind::kCrash,
       "BEX64 taskmgr.exe in taskmgr.exe (c0000409)",
       7,
       "exception_code"},
      {"LiveKernelEvent",
       {"141", "ffffe7024450b010"},
       EventKind::kKernel,
       "LiveKernelEvent 141",
       0,
       "code"},
      {"BlueScreen", {"a0", "1", "6"}, EventKind::kKernel, "BlueScreen a0", 5, "os_version"},
      {"RADAR_PRE_LEAK_64", {"steamwebhelper.exe"}, EventKind::kOther, "RADAR_PRE_LEAK_64", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event + " P" + std::to_string(c.named + 1));
    const Reading read = ReadDiagnostics(RecordOf(c.event, c.p));
    const ErrorReportFields& report = read.Facts(kRecords).error_reports.at(0);
    EXPECT_EQ(report.kind, c.kind);
    EXPECT_EQ(read.Text(report.words), c.words);
    EXPECT_EQ(NameOf(report, c.named), c.name);
    EXPECT_EQ(read.Text(report.p[c.named]), c.named < c.p.size() ? c.p[c.named] : "");
  }
}

// A real report whose Diagnostics lost every line end from its first
// record on: each record reads as it did with them.
std::string GlueRecords(const std::string& bytes) {
  const size_t first = bytes.find("+++ WER0 +++:");
  if (first == std::string::npos) return {};
  size_t end = bytes.find("\n---", first);
  if (end == std::string::npos) end = bytes.size();
  std::string glued = bytes.substr(0, first);
  for (size_t i = first; i < end; ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') glued += bytes[i];
  }
  glued += bytes.substr(end);
  return glued;
}

TEST(RealReports, ErrorReportsWhoseLineEndsWereLostReadTheSame) {
  int read = 0;
  for (const char* file :
       {"09-win81-ansi1252.txt",    "10-win10-ascii.txt",       "11-win10-ascii.txt",
        "12-win10-ascii.txt",       "14-win10-ascii-de.txt",    "16-win10-ansi1252-es.txt",
        "17-win10-ansi1251-ru.txt", "18-win10-ansi1251-ru.txt", "19-win10-ansi1250-cs.txt",
        "20-win10-ansi1258-vi.txt", "22-win10-gbk-zh.txt",      "23-win11-ascii.txt",
        "24-win11-ascii.txt",       "26-win11-ansi1252-da.txt", "27-win11-ansi1252-pt.txt",
        "28-win11-ascii-pt.txt",    "29-win11-ansi1252-es.txt", "30-win11-ansi1252-fr.txt",
        "31-win11-ansi1254-tr.txt", "32-win11-ansi1250-pl.txt", "33-win11-cp932-ja.txt",
        "34-win11-gbk-zh.txt",      "35-win11-cp950-zh-tw.txt", "36-win11-cp949-ko.txt"}) {
    const std::string bytes = test::RealReportBytes(file);
    if (bytes.empty()) continue;
    ++read;
    SCOPED_TRACE(file);
    const std::string glued = GlueRecords(bytes);
    ASSERT_FALSE(glued.empty());
    const Reading whole = InterpretReportBytes(bytes, CodePageChoice::Auto());
    const Reading lost = InterpretReportBytes(glued, CodePageChoice::Auto());
    const std::vector<ErrorReportFields>& want = whole.Facts(kRecords).error_reports;
    const std::vector<ErrorReportFields>& got = lost.Facts(kRecords).error_reports;
    ASSERT_EQ(got.size(), want.size());
    ASSERT_EQ(want.size(), 10u);
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(lost.Text(got[i].record), whole.Text(want[i].record));
      EXPECT_EQ(lost.Text(got[i].event), whole.Text(want[i].event));
      EXPECT_EQ(lost.Text(got[i].type), whole.Text(want[i].type));
      EXPECT_EQ(got[i].kind, want[i].kind);
      EXPECT_EQ(got[i].names, want[i].names);
      for (size_t p = 0; p < 10; ++p) EXPECT_EQ(lost.Text(got[i].p[p]), whole.Text(want[i].p[p]));
      EXPECT_EQ(lost.Text(got[i].words), whole.Text(want[i].words));
    }
  }
  if (read == 0) GTEST_SKIP() << "no real reports here";
}

// What the structure and the kinds table change in the real reports, by
// hand from the files: kinds and words that were "other" or had no program,
// and a label that Windows' Chinese text runs into the line above.
TEST(RealReports, ErrorReportsTheKindsTableNowNames) {
  const struct {
    const char* file;
    size_t record;
    const char* label;  // a label the record has, and its value
    const char* value;
    EventKind kind;
    const char* words;
  } cases[] = {
      {"17-win10-ansi1251-ru.txt", 1, "P4", "Hotkey", EventKind::kHang,
       "WindowsBlackScreenDiagnosticsV1 DWM"},
      {"22-win10-gbk-zh.txt", 0, "Cab GUID", "0", EventKind::kHang, "AppHangTransient cstrike.exe"},
      {"23-win11-ascii.txt", 3, "P2", "praid:App", EventKind::kHang,
       "MoAppHang Microsoft.WindowsNotepad"},
      {"29-win11-ansi1252-es.txt", 3, "P5", "Microsoft.UI.Xaml.dll", EventKind::kCrash,
       "MoAppCrash Microsoft.MixedRealityLink in Microsoft.UI.Xaml.dll (c0000005)"},
      {"31-win11-ansi1254-tr.txt", 2, "P7",
       "SpotifyAB.SpotifyMusic_1.226.1187.0_x64__zpdnekdrzrea0", EventKind::kHang,
       "MoAppHangXProc Microsoft.XboxGamingOverlay"},
      {"32-win11-ansi1250-pl.txt", 0, "P9", "c0000409", EventKind::kCrash,
       "MoBEX NVIDIACorp.NVIDIAControlPanel in ntdll.dll (c0000409)"},
  };
  int read = 0;
  for (const auto& c : cases) {
    const std::string bytes = test::RealReportBytes(c.file);
    if (bytes.empty()) continue;
    ++read;
    SCOPED_TRACE(c.file);
    const Reading result = InterpretReportBytes(bytes, CodePageChoice::Auto());
    ASSERT_GT(result.Objects(kRecords), c.record);
    EXPECT_EQ(result.Object(kRecords, c.record).ValueOf(c.label), c.value);
    const ErrorReportFields& report = result.Facts(kRecords).error_reports.at(c.record);
    EXPECT_EQ(report.kind, c.kind);
    EXPECT_EQ(result.Text(report.words), c.words);
  }
  if (read == 0) GTEST_SKIP() << "no real reports here";
}

}  // namespace
}  // namespace quelmora
