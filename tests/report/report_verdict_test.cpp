// Whether a reading holds a whole report, part of one, several, a quoted
// one or none: hand-made texts of each kind, and the real reports cut.
#include "report/meaning/report_verdict.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "report/input/file_look.h"
#include "report/load_report.h"
#include "report/lines/quote_prefix.h"
#include "tests/report/test_support.h"

namespace quelmora {
namespace {

// A small report of the kind that Windows 10 writes, as its sections start
// and end, with only the lines the rules look at.
constexpr const char* kSystem =
    "------------------\n"
    "System Information\n"
    "------------------\n"
    "   Operating System: Windows 10 Pro 64-bit\n"
    "    DirectX Version: DirectX 12\n"
    "     DxDiag Version: 10.00.19041.2075 64bit Unicode\n"
    "\n";
constexpr const char* kDisplays =
    "---------------\n"
    "Display Devices\n"
    "---------------\n"
    "           Card name: Card A\n"
    "\n";
constexpr const char* kFilters =
    "------------------\n"
    "DirectShow Filters\n"
    "------------------\n"
    "\n"
    "DirectShow Filters:\n"
    "Filter A,0x1,0,1,a.dll,1.0\n"
    "\n"
    "Audio Renderers:\n"
    "Speakers,0x00200000,1,0,quartz.dll,10.00.19041.0001\n"
    "\n";
constexpr const char* kPower =
    "---------------\n"
    "EVR Power Information\n"
    "---------------\n"
    "Current Setting: {5C67A112} (Quality)\n"
    "  Quality Flags: 2576\n"
    "    Decode Power Usage: 100\n"
    "  PowerFlags: 1424\n"
    "    Enabled:\n"
    "    Decode Power Usage: 0\n"
    "\n";
constexpr const char* kDiagnostics =
    "---------------\n"
    "Diagnostics\n"
    "---------------\n"
    "\n"
    "Windows Error Reporting:\n"
    "+++ WER8 +++:\n"
    "No Data\n"
    "+++ WER9 +++:\n"
    "Fault bucket 1, type 4\n"
    "Event Name: APPCRASH\n"
    "P1: Game.exe\n"
    "P10: \n"
    "\n";

// As far as "EVR Power Information", the section every DxDiag 10 report
// reaches; most go on with "Diagnostics".
std::string UpToPower() {
  return std::string(kSystem) + kDisplays + kFilters + kPower;
}

std::string Whole() {
  return UpToPower() + kDiagnostics;
}

std::vector<Reading> Read(const std::string& bytes) {
  return InterpretReportsInBytes(bytes, CodePageChoice::Auto());
}

// The verdict of a text of one report: "whole", "not a report: <kind>",
// "may be cut: <why>", or the reason it is partial.
std::string VerdictOf(const std::string& bytes) {
  const std::vector<Reading> reports = Read(bytes);
  if (reports.size() != 1) return std::to_string(reports.size()) + " reports";
  const ReportVerdict& verdict = reports.front().verdict;
  if (!verdict.is_report) return "not a report: " + DescribeFileKind(verdict.kind);
  if (!verdict.whole()) {
    EXPECT_EQ(verdict.may_be_cut, "") << "partial, and only may be cut";
    return verdict.partial;
  }
  return verdict.may_be_cut.empty() ? "whole" : "may be cut: " + verdict.may_be_cut;
}

constexpr const char* kWithoutDiagnostics =
    "may be cut: it ends without \"Diagnostics\", which most DxDiag 10.00 reports write after "
    "\"EVR Power Information\"";

TEST(ReportVerdict, WholeOrPartialAndWhy) {
  const std::string whole = Whole();
  const struct {
    const char* name;
    std::string bytes;
    std::string verdict;
  } cases[] = {
      {"whole", whole, "whole"},
      {"whole, without a line end after a blank last line", whole + "   ", "whole"},
      {"without its error reports, as one real report of 28", UpToPower(), kWithoutDiagnostics},
      {"cut at a section", std::string(kSystem) + kDisplays,
       "the report ends inside \"Display Devices\"; the sections after it are missing"},
      {"cut in the middle of a section before the last",
       std::string(kSystem) + kDisplays +
           "------------------\nDirectShow Filters\n---------"
           "---------\n\nDirectShow Filters:\nFilter A,0x1",
       "the report ends inside \"DirectShow Filters\"; the sections after it are missing"},
      {"cut inside the last section, at a line end",
       std::string(kSystem) + kDisplays + kFilters +
           "---------------\nEVR Power Information\n---------------\n  Quality Flags: 2576\n",
       "the report ends inside \"EVR Power Information\", before that section's end"},
      {"cut inside the last error report",
       UpToPower() + "---------------\nDiagnostics\n---------------\n+++ WER9 +++:\nP1: Game.exe\n",
       "the report ends inside \"Diagnostics\", before that section's end"},
      // After "P10" of its last error report, where the report does not
      // show how its records end.
      {"cut in the middle of its last line", whole + "Attached fi",
       "the last line is cut: the file ends without a line end"},
      // Around the title of "Diagnostics", which most DxDiag 10 reports end with.
      {"cut just before the opening dashes of \"Diagnostics\"", UpToPower(), kWithoutDiagnostics},
      {"the next section's opening dashes, and no more", UpToPower() + "---------------\n",
       "the report ends with a line of dashes after \"EVR Power Information\"; the next section "
       "is missing"},
      {"cut right after the title, before its closing dashes",
       UpToPower() + "---------------\nDiagnostics\n",
       "the report ends with the title \"Diagnostics\" and nothing below it"},
      {"the same, without a line end", UpToPower() + "---------------\nDiagnostics",
       "the report ends with the title \"Diagnostics\" and nothing below it"},
      {"a title with no body", UpToPower() + "---------------\nDiagnostics\n---------------\n\n",
       "the report ends with the title \"Diagnostics\" and nothing below it"},
      {"text below dashes that is no title", UpToPower() + "---------------\nRegards, Ann\n",
       kWithoutDiagnostics},
      {"System Information alone, pasted",
       "   Operating System: Windows 10 Pro 64-bit\n    DirectX Version: DirectX 12\n",
       "this looks like part of a report: it has no System Information and no device section"},
      {"System Information with its title, and nothing more", kSystem,
       "this looks like part of a report: it has no device section"},
      {"devices without System Information", kDisplays,
       "this looks like part of a report: it has no System Information"},
      // Where the generation is not known, neither is its last section.
      {"a report that names no DxDiag version",
       "------------------\nSystem Information\n------------------\n"
       "    DirectX Version: DirectX 12\n\n" +
           std::string(kDisplays),
       "may be cut: it does not say which DxDiag wrote it, so its last section is not known"},
      {"a generation not in the table",
       "------------------\nSystem Information\n------------------\n"
       "     DxDiag Version: 11.00.30000.0001 64bit Unicode\n\n" +
           std::string(kDisplays),
       "may be cut: its DxDiag version is not one whose last section is known"},
      {"a section missing in the middle, as in an edited copy",
       std::string(kSystem) + kFilters + kDisplays + kPower + kDiagnostics, "whole"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VerdictOf(c.bytes), c.verdict);
  }
}

// Windows XP: DxDiag 5.03 writes its own sections, "DirectShow Filters"
// the last. A report of a few lines per section, cut after each of them.
TEST(ReportVerdict, AWindowsXpReportCutAtASection) {
  const char* const titles[] = {
      "System Information",
      "DxDiag Notes",
      "DirectX Debug Levels",
      "Display Devices",
      "Sound Devices",
      "Sound Capture Devices",
      "DirectMusic",
      "DirectInput Devices",
      "USB Devices",
      "Gameport Devices",
      "PS/2 Devices",
      "DirectPlay Service Providers",
      "DirectPlay Adapters",
      "DirectPlay Voice Codecs",
      "DirectPlay Lobbyable Apps",
      "Disk & DVD/CD-ROM Drives",
      "System Devices",
      "DirectX Components",
      "DirectShow Filters",
  };
  auto body = [](const std::string& title) -> std::string {
    if (title == "System Information") {
      return "    DirectX Version: DirectX 9.0c (4.09.0000.0904)\n"
             "     DxDiag Version: 5.03.2600.5512 32bit Unicode\n";
    }
    if (title == "Display Devices") return "        Card name: Card A\n";
    if (title == "DirectShow Filters") {
      return "\nDirectShow Filters:\nWMAudio Decoder DMO,0x00800800,1,1,,\n";
    }
    return "  A line: of " + title + "\n";
  };
  std::vector<std::string> sections;
  for (const char* title : titles) sections.push_back(test::Section(title, body(title)));
  std::string report;
  for (size_t k = 0; k < sections.size(); ++k) {
    report += sections[k];
    SCOPED_TRACE(titles[k]);
    const std::string verdict = VerdictOf(report);
    if (k + 1 == sections.size()) {
      // Its last section reached; how it ends is known only for later
      // generations, so a report without that end may be cut.
      EXPECT_EQ(verdict,
                "may be cut: it ends inside \"DirectShow Filters\", whose end in DxDiag 5.03 "
                "reports is not known");
    } else if (k < 3) {
      EXPECT_EQ(verdict, "this looks like part of a report: it has no device section");
    } else {
      EXPECT_EQ(verdict, "the report ends inside \"" + std::string(titles[k]) +
                             "\"; the sections after it are missing");
    }
  }
  // Ending as later generations end it, it is whole.
  EXPECT_EQ(VerdictOf(report + "Audio Renderers:\nDefault WaveOut Device,0x00200000,1,0,,\n\n"),
            "whole");
  // The sections of XP are known titles, in their place: a report that
  // stops inside one of them is cut there, in the middle of a line too.
  EXPECT_EQ(VerdictOf(sections[0] + sections[3] + sections[6].substr(0, sections[6].size() - 5)),
            "the report ends inside \"DirectMusic\"; the sections after it are missing");
}

// Each generation of the real reports reaches its table's last section,
// and the sections it writes after it are at most the one most write: the
// table is what the reports show.
TEST(ReportVerdict, EachGenerationsLastSectionAsTheRealReportsShowIt) {
  const test::Strings names = test::RealReportNames();
  if (names.empty()) GTEST_SKIP() << "no real reports at " << QUELMORA_SHARED_REPORTS_DIR;
  std::map<std::string, std::map<std::string, int>> last_by_generation;
  for (const std::string& file : names) {
    if (file == "01-xp-utf8.txt" || file == "13-win10-ascii.txt" ||
        file == "15-win10-ascii-da.txt") {
      continue;  // the fragments
    }
    SCOPED_TRACE(file);
    const std::string bytes = test::RealReportBytes(file);
    const std::vector<Reading> reports = Read(bytes);
    ASSERT_EQ(reports.size(), 1u);
    const Reading& report = reports.front();
    const std::string version(report.Object(FactSectionId::kSystem, 0).ValueOf("DxDiag Version"));
    const ToolGeneration* generation = ToolGenerationOf(version);
    ASSERT_NE(generation, nullptr) << version;
    // The last title of the report: a known one on the line after dashes.
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
      text.push_back(bytes[i] == '\r' ? '\n' : bytes[i]);
    }
    std::string last;
    for (size_t at = 0; (at = text.find("-\n", at)) != std::string::npos; ++at) {
      const size_t start = at + 2;
      const std::string title = text.substr(start, text.find('\n', start) - start);
      if (ReportSectionOf(title) < kReportSectionCount) last = title;
    }
    if (last.empty()) last = "?";
    const size_t row = ReportSectionOf(last);
    EXPECT_GE(row, ReportSectionOf(generation->last_section));
    if (row != ReportSectionOf(generation->last_section)) {
      EXPECT_EQ(last, generation->usually_after);
    }
    ++last_by_generation[std::string(generation->dxdiag_version)][last];
    EXPECT_TRUE(report.verdict.whole()) << report.verdict.partial;
    EXPECT_EQ(report.verdict.may_be_cut.empty(),
              generation->usually_after.empty() || last == generation->usually_after)
        << report.verdict.may_be_cut;
  }
  // What the table rests on: Vista ends with its filters, 7 with its power
  // profiles, 8.1 and 10 with their error reports, but one of 10 and 11.
  EXPECT_EQ(last_by_generation["6.00."], (std::map<std::string, int>{{"DirectShow Filters", 1}}));
  EXPECT_EQ(last_by_generation["6.01."],
            (std::map<std::string, int>{{"EVR Power Information", 6}}));
  EXPECT_EQ(last_by_generation["6.03."], (std::map<std::string, int>{{"Diagnostics", 1}}));
  EXPECT_EQ(last_by_generation["10.00."],
            (std::map<std::string, int>{{"Diagnostics", 24}, {"EVR Power Information", 1}}));
}

TEST(ReportVerdict, AFileThatIsNoReportSaysWhatItLooksLike) {
  const struct {
    const char* name;
    std::string bytes;
    std::string verdict;
  } cases[] = {
      {"a program", std::string("MZ\x90\0\x03\0\0\0", 8), "not a report: a program (Windows)"},
      {"a picture", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
       "not a report: an image (PNG)"},
      {"a zip holding the report", std::string("PK\x03\x04\x14\0\0\0", 8),
       "not a report: an archive (zip); unpack the report from it first"},
      {"the XML form, in UTF-16",
       std::string("\xFF\xFE<\0?\0x\0m\0l\0?\0>\0\r\0\n\0<\0D\0x\0D\0i\0a\0g\0>\0", 36),
       "not a report: the XML form of a report; save the report with dxdiag /t instead"},
      {"the XML form, in UTF-8", "<?xml version=\"1.0\"?>\n<DxDiag>\n<SystemInformation>\n",
       "not a report: the XML form of a report; save the report with dxdiag /t instead"},
      {"a letter", "Dear support,\nmy game crashes.\n", "not a report: "},
      // A line of System Information is a report, even without a title.
      {"one line of a report", "Machine name: PC\n",
       "this looks like part of a report: it has no System Information and no device section"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VerdictOf(c.bytes), c.verdict);
  }
  // What a file that is no report gives: an error that says so.
  LoadError error;
  error.failure = LoadFailure::kNotReport;
  error.kind = FileKindOf("\x89PNG\r\n\x1A\n");
  EXPECT_EQ(DescribeLoadError(error), "the file is not a report: it looks like an image (PNG)");
  EXPECT_EQ(DescribeLoadError(LoadError(LoadFailure::kNotReport)), "the file is not a report");
}

TEST(ReportVerdict, SeveralReportsInOneFileAreReadOneByOne) {
  std::string first = Whole();
  first.replace(first.find("Card A"), 6, "Card One");
  std::string second = Whole();
  second.replace(second.find("Card A"), 6, "Card Two");
  second.replace(second.find("DirectX 12"), 10, "DirectX 11");

  const std::vector<Reading> two = Read(first + second);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].Version(), "DirectX 12");
  EXPECT_EQ(two[1].Version(), "DirectX 11");
  ASSERT_EQ(two[0].Objects(FactSectionId::kDisplayDevices), 1u);
  ASSERT_EQ(two[1].Objects(FactSectionId::kDisplayDevices), 1u);
  EXPECT_EQ(two[0].Object(FactSectionId::kDisplayDevices, 0).Find("Card name"), "Card One");
  EXPECT_EQ(two[1].Object(FactSectionId::kDisplayDevices, 0).Find("Card name"), "Card Two");
  EXPECT_TRUE(two[0].verdict.whole() && two[1].verdict.whole());
  // The lists of each are its own: the second's filters are not the first's.
  EXPECT_EQ(test::ListOf(two[1], 2), test::ListOf(two[0], 2));

  // The same report twice is two machines' worth, never four cards.
  const std::vector<Reading> twice = Read(first + first);
  ASSERT_EQ(twice.size(), 2u);
  EXPECT_EQ(twice[0].Objects(FactSectionId::kDisplayDevices), 1u);

  // Each has its own verdict: a first one cut short is partial.
  const std::vector<Reading> cut = Read(std::string(kSystem) + kDisplays + second);
  ASSERT_EQ(cut.size(), 2u);
  EXPECT_FALSE(cut[0].verdict.whole());
  EXPECT_TRUE(cut[1].verdict.whole());

  // A second System Information title with no title before it splits
  // nothing: a letter before a report is part of it.
  EXPECT_EQ(Read("Hello,\nhere it is:\n\n" + first).size(), 1u);
}

TEST(ReportVerdict, AQuotedReportIsReadWithoutItsQuoteMarks) {
  auto quoted = [](const std::string& prefix, const std::string& text) {
    std::string out;
    size_t from = 0;
    for (size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
      const std::string line = text.substr(from, end - from);
      // Mail clients drop the space after a mark before an empty line.
      out += (line.empty() ? prefix.substr(0, prefix.find_last_not_of(' ') + 1) : prefix + line) +
             "\n";
    }
    return out;
  };
  const std::string whole = Whole();
  const std::vector<Reading> plain_reports = Read(whole);
  const Reading& plain = plain_reports.front();
  for (const std::string prefix : {"> ", ">> ", "> > ", ">", "  > "}) {
    SCOPED_TRACE("\"" + prefix + "\"");
    const std::vector<Reading> reports = Read("\n" + quoted(prefix, whole));
    ASSERT_EQ(reports.size(), 1u);
    const Reading& report = reports.front();
    EXPECT_EQ(report.verdict.quote_prefix, prefix);
    EXPECT_TRUE(report.verdict.whole()) << report.verdict.partial;
    EXPECT_EQ(report.Version(), plain.Version());
    EXPECT_EQ(test::ListOf(report, 2), test::ListOf(plain, 2));
    EXPECT_EQ(report.Objects(FactSectionId::kDisplayDevices), 1u);
  }
  // A line of the reply after the quote is no part of the report.
  const std::vector<Reading> reply_reports = Read(quoted("> ", whole) + "Regards, Ann\n");
  const Reading& reply = reply_reports.front();
  EXPECT_EQ(reply.verdict.quote_prefix, "> ");
  EXPECT_TRUE(reply.verdict.whole()) << reply.verdict.partial;
  EXPECT_EQ(reply.verdict.lines_around_quote, 1u);

  const struct {
    std::string line;
    std::string prefix;
  } marks[] = {
      {"> text", "> "},    {">>text", ">>"},    {"    > text", "    > "},
      {"     > text", ""}, {"text > more", ""}, {"", ""},
  };
  for (const auto& m : marks) EXPECT_EQ(QuotePrefixOf(m.line), m.prefix) << m.line;
}

// The real reports: the whole ones are whole, the fragments are not, and a
// report of each generation cut at a section or in the middle of a line is
// partial. The cuts are made here from the files.
TEST(ReportVerdict, RealReportsWholeAndCut) {
  int read = 0;
  for (const char* name : {"01-xp-utf8.txt", "13-win10-ascii.txt", "15-win10-ascii-da.txt"}) {
    const std::string bytes = test::RealReportBytes(name);
    if (bytes.empty()) continue;
    SCOPED_TRACE(name);
    EXPECT_FALSE(Read(bytes).front().verdict.whole());
    ++read;
  }
  for (const char* name :
       {"02-vista-cp932-ja.txt", "05-win7-ansi1252-de.txt", "09-win81-ansi1252.txt",
        "17-win10-ansi1251-ru.txt", "25-win11-utf8.txt", "33-win11-cp932-ja.txt"}) {
    const std::string bytes = test::RealReportBytes(name);
    if (bytes.empty()) continue;
    SCOPED_TRACE(name);
    ++read;
    EXPECT_TRUE(Read(bytes).front().verdict.whole()) << Read(bytes).front().verdict.partial;
    // At the opening dashes of "DirectShow Filters", which every
    // generation writes.
    const size_t title = bytes.find("\nDirectShow Filters");
    ASSERT_NE(title, std::string::npos);
    const size_t opening = bytes.rfind('\n', title - 1) + 1;
    EXPECT_NE(Read(bytes.substr(0, opening)).front().verdict.partial.find("the report ends"),
              std::string::npos);
    // In the middle of a line two thirds of the way through.
    const size_t line = bytes.find('\n', bytes.size() * 2 / 3);
    EXPECT_FALSE(Read(bytes.substr(0, line - 3)).front().verdict.whole());
    // Two of them in one file are two whole reports.
    const std::vector<Reading> two = Read(bytes + bytes);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_TRUE(two[0].verdict.whole() && two[1].verdict.whole());
  }
  if (read == 0) GTEST_SKIP() << "no real reports";
}

}  // namespace
}  // namespace quelmora
