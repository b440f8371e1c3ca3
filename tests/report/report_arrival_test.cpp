// Reports as they really arrive: glued to the one before, double-spaced,
// quoted in a reply, pasted into other text, wrapped by a mail client,
// UTF-16 that lost its mark. Each reads the facts of the report as the
// tool wrote it, and its verdict says how it was read. Hand-made shapes
// first, then each shape made here from the real reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "report/encoding/text_convert.h"
#include "report/load_report.h"
#include "tests/report/test_support.h"

namespace quelmora {
namespace {

// A small report of the kind Windows 10 writes, with the lines the rules
// look at: its last section is over after the "P10" of its last error
// report, where the record before it ended too.
constexpr std::string_view kReport =
    "------------------\n"
    "System Information\n"
    "------------------\n"
    "   Operating System: Windows 10 Pro 64-bit (10.0, Build 19045)\n"
    "    DirectX Version: DirectX 12\n"
    "     DxDiag Version: 10.00.19041.2075 64bit Unicode\n"
    "\n"
    "---------------\n"
    "Display Devices\n"
    "---------------\n"
    "           Card name: Card A\n"
    "      Driver Version: 31.0.15.3623\n"
    "\n"
    "           Card name: Card B\n"
    "      Driver Version: 31.0.15.3623\n"
    "\n"
    "------------------\n"
    "DirectShow Filters\n"
    "------------------\n"
    "\n"
    "DirectShow Filters:\n"
    "Filter A,0x1,0,1,a.dll,1.0\n"
    "\n"
    "Audio Renderers:\n"
    "Speakers,0x00200000,1,0,quartz.dll,10.00.19041.0001\n"
    "\n"
    "---------------------\n"
    "EVR Power Information\n"
    "---------------------\n"
    "  PowerFlags: 1424\n"
    "    Decode Power Usage: 0\n"
    "\n"
    "-----------\n"
    "Diagnostics\n"
    "-----------\n"
    "\n"
    "Windows Error Reporting:\n"
    "+++ WER8 +++:\n"
    "Fault bucket 1, type 4\n"
    "Event Name: APPCRASH\n"
    "P1: Game.exe\n"
    "P10: \n"
    "\n"
    "\n"
    "+++ WER9 +++:\n"
    "Fault bucket 2, type 5\n"
    "Event Name: AppHangB1\n"
    "P1: Tool.exe\n"
    "P10: \n"
    "\n";

// Another machine's.
std::string OtherReport() {
  std::string other(kReport);
  other.replace(other.find("Card A"), 6, "Card C");
  other.replace(other.find("Tool.exe"), 8, "Other.exe");
  return other;
}

// A report with lines as long as a report's are: wrapped at 76 or 78
// columns, six of them break.
constexpr std::string_view kLongLines =
    "------------------\n"
    "System Information\n"
    "------------------\n"
    "         Operating System: Windows 10 Home 64-bit (10.0, Build 19045) "
    "(19041.vb_release.191206-1406)\n"
    "                Processor: Intel(R) Core(TM) i9-9900K CPU @ 3.60GHz (16 CPUs), ~3.6GHz\n"
    "          DirectX Version: DirectX 12\n"
    "\n"
    "---------------\n"
    "Display Devices\n"
    "---------------\n"
    "           Card name: NVIDIA GeForce RTX 3070\n"
    "         Driver Name: C:\\Windows\\System32\\DriverStore\\FileRepository\\"
    "nv_dispi.inf_amd64_7e5fd280efaa5445\\nvldumdx.dll\n"
    "    Driver Date/Size: 12/19/2023 7:00:00 PM, 1051192 bytes\n"
    "         DXVA2 Modes: {86695F12-340E-4F04-9FD3-9253DD327460}  "
    "{6F3EC719-3735-42CC-8063-65CC3CB36616}  {1B81BE68-A0C7-11D3-B984-00C04F2E73C5}\n"
    "\n"
    "-------------\n"
    "System Devices\n"
    "-------------\n"
    "     Name: AMD Radeon(TM) Graphics\n"
    "   Driver: C:\\Windows\\system32\\aticalrt64.dll, 6.14.0010.1848 (English), "
    "4/17/2014 20:46:26, 62464 bytes\n"
    "   Driver: C:\\Windows\\system32\\aticalcl64.dll, 6.14.0010.1848 (English), "
    "4/17/2014 20:46:18, 55808 bytes\n";

// The lines of a text, each followed by `end`.
std::string EachLineEnded(std::string_view text, std::string_view end) {
  std::string out;
  for (const std::string& line : test::SplitLines(std::string(text)))
    out += line + std::string(end);
  return out;
}

// As a mail client breaks long lines: each longer than `width` characters
// into lines of exactly that many, and the rest.
std::string WrappedAt(std::string_view text, size_t width) {
  std::string out;
  for (const std::string& line : test::SplitLines(std::string(text))) {
    size_t characters = 0;
    for (const char c : line) {
      const bool starts_character = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      if (starts_character && characters == width) {
        out += "\r\n";
        characters = 0;
      }
      characters += starts_character;
      out += c;
    }
    out += "\r\n";
  }
  return out;
}

std::string QuotedLines(std::string_view mark, std::string_view text) {
  std::string out;
  for (const std::string& line : test::SplitLines(std::string(text))) {
    out += std::string(mark) + line + "\n";
  }
  return out;
}

std::string Utf16WithoutMark(std::string_view utf8, bool big_endian) {
  std::string bytes;
  for (const char16_t unit : WidenWtf8ToUtf16(utf8)) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>(unit >> 8);
    bytes += big_endian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

std::string WithoutLastLineEnds(std::string_view text) {
  return std::string(text.substr(0, text.find_last_not_of("\r\n") + 1));
}

// What a report's reading holds: the version, the time, every section's
// objects; and the window's lists, apart.
test::Strings ArrivedFacts(const Reading& reading) {
  test::Strings facts = {"version=" + std::string(reading.Version()),
                         "time=" + IsoTime(reading.report_time)};
  for (size_t s = 0; s < kFactSectionCount; ++s) {
    const FactSectionId id{static_cast<std::uint8_t>(s)};
    for (const std::string& object : test::ObjectLines(reading, id)) {
      facts.push_back(std::string(FactSection(id).key) + ": " + object);
    }
  }
  return facts;
}

std::vector<test::Strings> ArrivedLists(const Reading& reading) {
  std::vector<test::Strings> lists;
  for (size_t s = 0; s < kListCount; ++s) lists.push_back(test::ListOf(reading, s));
  return lists;
}

// The verdict's notes, by their keys, with their numbers.
std::string ArrivedNotes(const ReportVerdict& verdict) {
  std::string notes;
  for (const ReadNoteRow& row : kReadNotes) {
    if (!verdict.notes.Has(row.note)) continue;
    if (!notes.empty()) notes += ",";
    notes += row.key;
    if (!row.number_key.empty()) notes += "=" + NumberText(verdict.NumberOf(row.note));
  }
  return notes;
}

// A reading's notes and more, in the table's order: "glued" or "reply=4".
std::string WithNotes(const ReportVerdict& verdict, std::string_view more) {
  const std::string own = ArrivedNotes(verdict);
  auto find = [](std::string_view notes, std::string_view key) {
    for (size_t at = 0; at <= notes.size();) {
      const size_t end = std::min(notes.find(',', at), notes.size());
      const std::string_view note = notes.substr(at, end - at);
      if (note.substr(0, note.find('=')) == key) return note;
      at = end + 1;
    }
    return std::string_view();
  };
  std::string all;
  for (const ReadNoteRow& row : kReadNotes) {
    std::string_view note = find(more, row.key);
    if (note.empty()) note = find(own, row.key);
    if (!note.empty()) all += (all.empty() ? "" : ",") + std::string(note);
  }
  return all;
}

std::vector<Reading> ReadArrived(const std::string& bytes) {
  return InterpretReportsInBytes(bytes, CodePageChoice::Auto());
}

// The lists as the window reads the text's lines as they stand.
std::vector<test::Strings> ListsAsTheLinesStand(const std::string& text) {
  const test::Strings lines = test::SplitLines(text);
  return ArrivedLists(
      test::InterpretReport(std::vector<std::string_view>(lines.begin(), lines.end())));
}

struct Expected {
  std::string_view facts_of;  // the report whose facts it reads
  std::string partial;
  std::string notes;
  std::string quoted = {};
};

TEST(ReportArrival, EachShapeReadsTheReportsFactsAndSaysHowItWasRead) {
  const std::string report(kReport);
  const std::string other = OtherReport();
  const std::string cut = report.substr(0, report.find("           Card name: Card B"));
  std::string typed = report;
  typed.replace(typed.find("System Information"), 18, "System Information 23");
  const std::string log =
      "2025-03-03 10:12:01 [INFO] Launcher 2.1: collecting system information\n"
      "2025-03-03 10:12:02 [INFO] dxdiag /t done:\n" +
      report +
      "2025-03-03 10:12:09 [INFO] -------------- upload --------------\n"
      "2025-03-03 10:12:09 [WARN] Card name: none found\n"
      "\n"
      "2025-03-03 10:12:10 [INFO] Display Devices: 2\n";
  const std::string glued_note = "its last line has no line end and another report follows";
  const struct {
    const char* name;
    std::string bytes;
    std::vector<Expected> reports;
    bool lists_as_lines_stand = false;  // else the lists of `facts_of`
  } cases[] = {
      {"as the tool wrote it", report, {{kReport, "", ""}}},
      {"glued: the next report's dashes after the last line",
       WithoutLastLineEnds(report) + other,
       {{kReport, glued_note, ""}, {other, "", "glued"}}},
      {"glued after a cut: the first says where it stops",
       WithoutLastLineEnds(cut) + other,
       {{cut, "the report ends inside \"Display Devices\"; the sections after it are missing", ""},
        {other, "", "glued"}}},
      {"double-spaced: CR CR LF",
       EachLineEnded(report, "\r\r\n"),
       {{kReport, "", "double_spaced"}},
       true},
      {"double-spaced: a blank line after every line",
       EachLineEnded(report, "\n\n"),
       {{kReport, "", "double_spaced"}},
       true},
      {"a reply: the wrote: line, a greeting and a signature around the quote",
       "On Mon, 3 Mar 2025 at 10:12, Ann <ann@example.com> wrote:\n\nHi, here it is.\n" +
           QuotedLines("> ", report) + "\n-- \nBob, support desk\n",
       {{kReport, "", "reply=4", "> "}}},
      {"a reply to a reply: >> inside >",
       "> On Mon, Ann wrote:\n" + QuotedLines(">> ", report) + ">\n> Thanks!\n",
       {{kReport, "", "text_before,text_after", ">"}}},
      {"[code] glued to its first dashes, [/code] after it",
       "[code]" + report + "[/code]\n",
       {{kReport, "", "text_before,text_after"}}},
      {"a title the customer typed into", typed, {{kReport, "", "text_before"}}},
      {"inside a launcher's log", log, {{kReport, "", "text_before,text_after"}}},
      {"a script's output after its last section",
       report + "Exit code: 0\nDone.",
       {{kReport, "", "text_after"}}},
      {"a title of the text after it",
       report + "----------\nResult\n----------\nok\n",
       {{kReport, "", "text_after"}}},
      // The dashes of a next section cut short, for all that can be told.
      {"a line of dashes after its last section",
       report + "------------------\n",
       {{kReport,
         "the report ends with a line of dashes after \"Diagnostics\"; the next section is missing",
         ""}}},
      {"UTF-16 little-endian without a mark",
       Utf16WithoutMark(report, false),
       {{kReport, "", "utf16_without_mark"}}},
      {"UTF-16 big-endian without a mark",
       Utf16WithoutMark(report, true),
       {{kReport, "", "utf16_without_mark"}}},
      {"wrapped at 76 columns", WrappedAt(kLongLines, 76), {{kLongLines, "", "wrapped=76"}}, true},
      {"wrapped at 78 columns", WrappedAt(kLongLines, 78), {{kLongLines, "", "wrapped=78"}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Reading> readings = ReadArrived(c.bytes);
    ASSERT_EQ(readings.size(), c.reports.size());
    for (size_t r = 0; r < readings.size(); ++r) {
      SCOPED_TRACE("report " + std::to_string(r + 1));
      const Expected& want = c.reports[r];
      const Reading wanted = InterpretReportBytes(std::string(want.facts_of));
      EXPECT_EQ(ArrivedFacts(readings[r]), ArrivedFacts(wanted));
      EXPECT_EQ(readings[r].verdict.partial, want.partial);
      EXPECT_EQ(ArrivedNotes(readings[r].verdict), want.notes);
      EXPECT_EQ(readings[r].verdict.quote_prefix, want.quoted);
      if (c.lists_as_lines_stand) {
        EXPECT_EQ(ArrivedLists(readings[r]), ListsAsTheLinesStand(test::DecodeWholeText(c.bytes)));
      } else {
        EXPECT_EQ(ArrivedLists(readings[r]), ArrivedLists(wanted));
      }
    }
  }
}

// Where a rule cannot tell, the text reads as it stands.
TEST(ReportArrival, WhatTheRulesCannotTellIsReadAsItStands) {
  const std::string report(kReport);
  const struct {
    const char* name;
    std::string bytes;
    std::string notes;
    size_t displays;
  } cases[] = {
      // Dashes glued to a line open no title but the first, and only as
      // long as the dashes below it.
      {"glued dashes before another title",
       report + "P1: x------------------\nDxDiag Notes\n------------------\n", "text_after", 2},
      {"glued dashes shorter than the title's", WithoutLastLineEnds(report) + "---\n" + report, "",
       2},
      // A blank line in a report, where no title is spaced out, is one.
      {"a blank line after every line of one section only",
       report.substr(0, report.find("---------------\nDisplay")) +
           "---------------\n"
           "Display Devices\n---------------\n           Card name: Card A\n\n"
           "      Driver Version: 1\n\n",
       "", 2},
      // A quoted line in a report that is read as it stands.
      {"a quote before a report", "> Please send your report.\n\n" + report, "text_before", 2},
      // Lines of one width, whole: no label broke at the width.
      {"lists of entries and devices alike",
       [&] {
         std::string alike = report;
         std::string entries;
         for (const char* n : {"A1", "A2", "B1", "B2"}) {
           entries += "Voicemeeter Out " + std::string(n) +
                      " (VB-Audio VAIO),0x00200000,0,0,qcap.dll,10.00.26100.1150\n";
           entries += "      Device Name: CORSAIR K70 RGB Mechanical Gaming Keyboard " +
                      std::string(n) + "\n         Attached: 1\n";
         }
         return alike.insert(alike.find("Filter A,"), entries);
       }(),
       "", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Reading> readings = ReadArrived(c.bytes);
    ASSERT_FALSE(readings.empty());
    EXPECT_EQ(ArrivedNotes(readings.front().verdict), c.notes);
    EXPECT_EQ(readings.front().Objects(FactSectionId::kDisplayDevices), c.displays);
    EXPECT_TRUE(readings.front().verdict.quote_prefix.empty());
  }
  // Lines of the width a text is wrapped at, but a wider one among its
  // first: not wrapped, and a value on two lines stays on two.
  std::string wider = WrappedAt(kLongLines, 76);
  wider.insert(wider.find("          DirectX"), "  Machine Id: " + std::string(100, 'x') + "\r\n");
  const Reading unwrapped = std::move(ReadArrived(wider).front());
  EXPECT_EQ(ArrivedNotes(unwrapped.verdict), "");
  EXPECT_NE(unwrapped.Object(FactSectionId::kSystem, 0).ValueOf("Operating System").find('\n'),
            std::string_view::npos);
}

// The last error report is over where the record before it with the most
// labels ended: a record Windows cut short ends sooner, and where the last
// one is cut so, what follows it cannot be told from it.
TEST(ReportArrival, TheLastErrorReportEndsWhereTheLongestBeforeItEnded) {
  const std::string start = std::string(kReport.substr(0, kReport.find("+++ WER8")));
  const std::string whole_record =
      "Fault bucket 1, type 4\nEvent Name: APPCRASH\nP1: Game.exe\nP10: \n\n"
      "Attached files:\n\\\\?\\C:\\WER\\a.xml\n\n"
      "These files may be available here:\n\\\\?\\C:\\WER\\Archive\n\n"
      "Report Id: 5939863e\nCab Guid: 0\n\n";
  const std::string cut_record = whole_record.substr(0, whole_record.find("Report Id"));
  auto report = [&](const std::string& wer9) {
    return start + "+++ WER6 +++:\n" + cut_record + "+++ WER7 +++:\n" + whole_record +
           "+++ WER8 +++:\n" + cut_record + "+++ WER9 +++:\n" + wer9 + "Exit code: 0\n";
  };
  const Reading whole = std::move(ReadArrived(report(whole_record)).front());
  EXPECT_EQ(ArrivedNotes(whole.verdict), "text_after");
  EXPECT_TRUE(whole.verdict.whole()) << whole.verdict.partial;
  ASSERT_EQ(whole.Objects(FactSectionId::kErrorReports), 4u);
  EXPECT_EQ(whole.Object(FactSectionId::kErrorReports, 3).ValueOf("Cab Guid"), "0");
  EXPECT_FALSE(whole.Object(FactSectionId::kErrorReports, 3).Find("Exit code").has_value());
  // Cut short: the line after it is read as its own.
  const Reading cut = std::move(ReadArrived(report(cut_record)).front());
  EXPECT_EQ(ArrivedNotes(cut.verdict), "");
  EXPECT_EQ(cut.Object(FactSectionId::kErrorReports, 3).ValueOf("Exit code"), "0");
}

// A file of UTF-16 that lost its mark reads so from its path too, and only
// where report-dump chooses the code page: the window reads its own
// report as it was written a moment before.
TEST(ReportArrival, Utf16WithoutAMarkFromAFile) {
  const Reading read =
      LoadReport(test::FixturePath("utf16le-without-mark.bin"), nullptr, CodePageChoice::Auto());
  EXPECT_EQ(read.Version(), "DirectX 12");
  EXPECT_EQ(read.Object(FactSectionId::kDisplayDevices, 0).Find("Card name"), "Grafikkarte \u00c4");
  EXPECT_EQ(ArrivedNotes(read.verdict), "utf16_without_mark");
  EXPECT_EQ(read.read_as.reason, CodePageReason::kNulBytes);
  LoadError error;
  const Reading as_window = LoadReport(test::FixturePath("utf16le-without-mark.bin"), &error);
  EXPECT_EQ(error.failure, LoadFailure::kNotReport);
  EXPECT_TRUE(as_window.verdict.notes.empty());
}

// The real reports' file names, as their index lists them.
std::vector<std::string> RealReportNames() {
  const std::string index = test::RealReportBytes("MANIFEST.tsv");
  std::vector<std::string> names;
  for (size_t at = index.find('\n'); at != std::string::npos && at + 1 < index.size();) {
    const size_t end = index.find('\n', at + 1);
    const std::string line = index.substr(at + 1, end - at - 1);
    names.push_back(line.substr(0, line.find('\t')));
    at = end;
  }
  return names;
}

// The real reports, each as it may arrive, made here from the files. The
// three fragments (01, 13, 15) are left out: what they lack, the rules
// need (a title, a known end, enough long lines).
TEST(ReportArrival, RealReportsReadTheSameFactsHoweverTheyArrive) {
  int read = 0;
  std::string previous;
  for (const std::string& name : RealReportNames()) {
    if (StartsWith(name, "01-") || StartsWith(name, "13-") || StartsWith(name, "15-")) continue;
    const std::string bytes = test::RealReportBytes(name);
    if (bytes.empty()) continue;
    SCOPED_TRACE(name);
    ++read;
    const Reading original = std::move(ReadArrived(bytes).front());
    const std::string text = test::DecodeWholeText(bytes, CodePageChoice::Auto());
    const std::string crlf = EachLineEnded(text, "\r\n");
    auto utf8 = [](const std::string& variant) { return "\xEF\xBB\xBF" + variant; };
    const struct {
      const char* name;
      std::string bytes;
      std::string notes;
      bool same_lists;
    } variants[] = {
        {"double-spaced: CR CR LF", utf8(EachLineEnded(text, "\r\r\n")), "double_spaced", false},
        {"double-spaced: blank lines", utf8(EachLineEnded(text, "\n\n")), "double_spaced", false},
        {"quoted in a reply",
         utf8("On Mon, 3 Mar 2025 at 10:12, Ann <ann@example.com> wrote:\r\n\r\n" +
              QuotedLines("> ", crlf) + "\r\n-- \r\nBob\r\nSupport desk\r\n"),
         "reply=4", true},
        {"wrapped at 76", utf8(WrappedAt(text, 76)), "wrapped=76", false},
        {"wrapped at 78", utf8(WrappedAt(text, 78)), "wrapped=78", false},
        {"UTF-16 without a mark", Utf16WithoutMark(crlf, false), "utf16_without_mark", true},
        {"inside a log",
         utf8("2025-03-03 10:12:01 [INFO] Collecting: dxdiag /t\r\n" + crlf +
              "2025-03-03 10:12:09 [INFO] Done: 0 errors\r\n"),
         "text_before,text_after", true},
    };
    for (const auto& v : variants) {
      SCOPED_TRACE(v.name);
      const std::vector<Reading> readings = ReadArrived(v.bytes);
      ASSERT_EQ(readings.size(), 1u);
      EXPECT_EQ(ArrivedFacts(readings[0]), ArrivedFacts(original));
      // Its own notes (07 has text before it), and the variant's.
      EXPECT_EQ(ArrivedNotes(readings[0].verdict), WithNotes(original.verdict, v.notes));
      EXPECT_EQ(readings[0].verdict.partial, original.verdict.partial);
      if (v.same_lists) {
        EXPECT_EQ(ArrivedLists(readings[0]), ArrivedLists(original));
      }
    }
    // Glued to the report before it, whose last line lost its line end,
    // where it starts with its dashes.
    if (!previous.empty() && StartsWith(text, "---")) {
      const std::string before = EachLineEnded(previous, "\r\n");
      const std::vector<Reading> glued = ReadArrived(utf8(WithoutLastLineEnds(before) + crlf));
      ASSERT_EQ(glued.size(), 2u);
      EXPECT_EQ(glued[0].verdict.partial,
                "its last line has no line end and another report follows");
      EXPECT_EQ(ArrivedFacts(glued[0]), ArrivedFacts(ReadArrived(utf8(before)).front()));
      EXPECT_EQ(ArrivedFacts(glued[1]), ArrivedFacts(original));
      EXPECT_EQ(ArrivedNotes(glued[1].verdict), WithNotes(original.verdict, "glued"));
      EXPECT_EQ(ArrivedLists(glued[1]), ArrivedLists(original));
    }
    previous = text;
  }
  if (read == 0) GTEST_SKIP() << "no real reports";
}

}  // namespace
}  // namespace quelmora
