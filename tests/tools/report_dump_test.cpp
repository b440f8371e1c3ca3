// The whole command as a script sees it: help, version, and wrong usage.
#include "tools/report_dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "tests/tools/tools_test_support.h"
#include "tools/dump_help.h"

namespace quelmora {
namespace {

using test::RunReportDump;

TEST(ReportDumpCommand, HelpAndVersionGoToStandardOutput) {
  const test::Printed help = RunReportDump({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, HelpText());
  EXPECT_EQ(help.err, "");
  // One screen: a terminal's 80 columns, and not more lines than a screen.
  size_t lines = 0;
  size_t width = 0;
  for (size_t start = 0, end; (end = help.out.find('\n', start)) != std::string::npos;
       start = end + 1) {
    ++lines;
    width = std::max(width, end - start);
  }
  EXPECT_LE(width, 80u);
  EXPECT_LE(lines, 40u);

  const test::Printed version = RunReportDump({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, VersionLine());
  EXPECT_EQ(version.out.rfind("report-dump ", 0), 0u);
  EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '\n'), 1);
}

TEST(ReportDumpCommand, WrongUsageSaysWhyOnStandardErrorWithStatus2) {
  const test::Printed wrong = RunReportDump({"--jsn", "a.txt"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err,
            "report-dump: unknown option --jsn\n(report-dump --help says how to use it)\n");
}

using test::Fixture;
using test::WrittenFile;

// Two customers' reports in one file: each read on its own, its position
// in the file said by a label of its own (the summary's "report:" is the
// report's time), and never one machine; a comparison of such a file is
// refused.
// The comparison fixtures name no DxDiag version: the verdict cannot tell
// that they are whole.

TEST(ReportDumpCommand, EveryReportOfAFileIsReadOnItsOwn) {
  const std::string two =
      WrittenFile("two.txt", test::BytesOf(Fixture("diff-before-update.txt")) +
                                 test::BytesOf(Fixture("diff-after-update.txt")));

  const test::Printed text = RunReportDump({two});
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.out.rfind("position: 1 of 2\nresult: ok\n" +
                               std::string(test::kMayBeCutWithoutDxDiag) + "version: DirectX 12\n",
                           0),
            0u);
  EXPECT_NE(text.out.find("\nposition: 2 of 2\nresult: ok\n"), std::string::npos);
  EXPECT_EQ(text.out.find("report: "), std::string::npos);

  const test::Printed json = RunReportDump({"--json", two});
  EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '\n'), 2);
  EXPECT_EQ(json.out.rfind("{\"file\":\"" + two + "\",\"report\":1,\"result\":\"ok\"", 0), 0u);
  EXPECT_NE(json.out.find("\n{\"file\":\"" + two + "\",\"report\":2,"), std::string::npos);
  EXPECT_NE(json.out.find("\"Card name\":\"Card A\",\"Driver Version\":\"32.0.15.9174\""),
            std::string::npos);

  const test::Printed summary = RunReportDump({"--summary", two});
  EXPECT_EQ(summary.out.rfind("position: 1 of 2\n" + std::string(test::kMayBeCutWithoutDxDiag) +
                                  "findings: none\nreport: 2026-03-01 09:12\nwindows: ",
                              0),
            0u);
  EXPECT_NE(summary.out.find("\n\nposition: 2 of 2\n" + std::string(test::kMayBeCutWithoutDxDiag) +
                             "findings: none\nreport: 2026-03-09 17:40\nwindows: "),
            std::string::npos);
  // "report:" is only ever the report's time.
  for (size_t at = summary.out.find("report: "); at != std::string::npos;
       at = summary.out.find("report: ", at + 1)) {
    EXPECT_EQ(summary.out.compare(at, 12, "report: 2026"), 0) << summary.out.substr(at, 20);
  }

  const test::Printed diff = RunReportDump({"--diff", two, Fixture("diff-after-update.txt")});
  EXPECT_EQ(diff.status, 2);
  EXPECT_EQ(diff.out, "");
  EXPECT_EQ(diff.err, "report-dump: " + two +
                          ": the file holds 2 reports; compare two files of one report each\n");
}

// Summaries of several reports stand apart, an empty line between them,
// and each file's name comes before its first; one file's summary is
// alone.
TEST(ReportDumpCommand, SummariesOfSeveralReportsStandApart) {
  const std::string before = Fixture("diff-before-update.txt");
  const std::string after = Fixture("diff-after-update.txt");
  const std::string two =
      WrittenFile("two-summaries.txt", test::BytesOf(before) + test::BytesOf(after));
  const std::string alone_before = RunReportDump({"--summary", before}).out;
  const std::string alone_after = RunReportDump({"--summary", after}).out;
  EXPECT_EQ(alone_before.rfind(std::string(test::kMayBeCutWithoutDxDiag) +
                                   "findings: none\nreport: 2026-03-01 09:12\nwindows: ",
                               0),
            0u)
      << alone_before;
  EXPECT_EQ(RunReportDump({"--summary", before, two}).out,
            "file: " + before + "\n" + alone_before + "\nfile: " + two + "\nposition: 1 of 2\n" +
                alone_before + "\nposition: 2 of 2\n" + alone_after);
}

// A comparison says first which of its reports is not whole.
TEST(ReportDumpCommand, ADiffSaysWhichReportIsNotWhole) {
  std::string cut = test::BytesOf(Fixture("diff-after-update.txt"));
  cut.resize(cut.find("Audio Renderers:"));
  const std::string after = WrittenFile("cut.txt", cut);
  const test::Printed diff = RunReportDump({"--diff", Fixture("diff-before-update.txt"), after});
  EXPECT_EQ(diff.status, 1);
  EXPECT_EQ(diff.out.rfind("partial: " + after +
                               ": the report ends inside \"DirectShow Filters\", before that "
                               "section's end\n",
                           0),
            0u)
      << diff.out;
  const test::Printed json =
      RunReportDump({"--diff", "--json", Fixture("diff-before-update.txt"), after});
  EXPECT_NE(json.out.find("\"new_partial\":\"the report ends inside"), std::string::npos);
  EXPECT_EQ(json.out.find("\"old_partial\""), std::string::npos);
}

// The exit status is what the default view shows, --all or not; two
// machines' reports are said before all.
TEST(ReportDumpCommand, ADiffsStatusIsTheDefaultViewsAndTwoMachinesComeFirst) {
  const std::string before_bytes = test::BytesOf(Fixture("diff-before-update.txt"));
  std::string later = before_bytes;
  const size_t time = later.find("Time of this report: ");
  ASSERT_NE(time, std::string::npos);
  later.insert(time, "Machine name: PC-2\n");
  const std::string before = WrittenFile("one-machine.txt", [&] {
    std::string text = before_bytes;
    text.insert(time, "Machine name: PC-1\n");
    return text;
  }());
  std::string run_later = test::BytesOf(before);
  run_later.replace(run_later.find("Time of this report: ") + 21, 18, "3/2/2026, 10:00:00");
  const std::string same_machine_later = WrittenFile("one-machine-later.txt", run_later);
  const test::Printed plain = RunReportDump({"--diff", before, same_machine_later});
  const test::Printed all = RunReportDump({"--diff", "--all", before, same_machine_later});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(all.status, 0);
  EXPECT_NE(all.out.find("system: Time of this report: "), std::string::npos) << all.out;

  const test::Printed machines =
      RunReportDump({"--diff", before, WrittenFile("other-machine.txt", later)});
  EXPECT_EQ(machines.status, 1);
  EXPECT_EQ(machines.out.rfind("two machines: PC-1 and PC-2 (their Machine name differs)\n", 0), 0u)
      << machines.out;
}

}  // namespace
}  // namespace quelmora
