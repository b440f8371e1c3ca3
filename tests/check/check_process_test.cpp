// The check with a real process and real files, under Windows: what only
// the system shows. The check's decisions themselves are tested natively
// (check_controller_test.cpp).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/check/check_test_support.h"
#include "tests/check/told_failure.h"
#include "tests/support/handle_count_win.h"

namespace quelmora::test {
namespace {

using Lines = std::vector<std::u16string>;

// Done, or Error, by what the stand-in tool leaves when its process ends.
TEST_F(CheckTest, OutcomeByWhatTheToolLeaves) {
  const struct {
    const char* name;
    const wchar_t* mode;
    const char* fixture;
    const char16_t* status;  // final status text
    bool report_stays;       // the tool's report is still in the temp dir
    const char* failure;     // what the check keeps of an error
  } cases[] = {
      {"report with version", stand_in::kWrite, "sample-report.txt", u"Build 99.1", false, ""},
      {"exit code 259", stand_in::kExit259, "sample-report.txt", u"Build 99.1", false, ""},
      {"no report written", stand_in::kNoWrite, nullptr, u"Error!", false,
       "the diagnostic tool wrote no report"},
      {"report without version", stand_in::kWrite, "no-version.txt", u"Error!", true,
       "the report has no version line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingDisplay display;
    WindowsCheckSystem system;
    CheckController controller(display, system);
    SetTool(c.mode, c.fixture);
    controller.StartCheck();
    EXPECT_TRUE(display.timer_enabled);
    TickUntilEnded(controller, system, kTestTickPeriod, std::chrono::seconds(20));
    EXPECT_FALSE(display.timer_enabled);
    EXPECT_EQ(display.status, c.status);
    EXPECT_EQ(Told(controller), c.failure);
    const bool ok = std::u16string(c.status) != u"Error!";
    EXPECT_EQ(display.SectionsEmpty(), !ok);
    if (ok) {
      EXPECT_EQ(display.sections[0],
                (Lines{u"Alpha part: 0/4 (plain)", u"Beta part:  2/4 (extra)"}));
    }
    EXPECT_EQ(PathExists(ReportPath()), c.report_stays);
    controller.FormDestroy();
    // After a failure the forgotten report stays even past destruction.
    EXPECT_EQ(PathExists(ReportPath()), c.report_stays);
    EXPECT_EQ(FilesIn(temp_dir_).size(), c.report_stays ? 1u : 0u);
    DeleteFileW(ReportPath().c_str());
  }
}

TEST_F(CheckTest, OldReportThatCannotBeDeletedIsNeverTakenForThisCheck) {
  WriteFileBytes(ReportPath(), "DirectX Version: Stale 1\r\n");
  SetFileAttributesW(ReportPath().c_str(), FILE_ATTRIBUTE_READONLY);
  // Wine running as root deletes read-only files all the same; a handle
  // that does not share deletion keeps it there, as read-only does on Windows.
  UniqueFile holder(CreateFileW(ReportPath().c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(holder);
  controller_.StartCheck();
  ASSERT_NE(system_.ToolProcess(), nullptr);
  WaitForSingleObject(system_.ToolProcess(), 10000);
  holder.reset();
  TickUntilDone();
  EXPECT_EQ(display_.status, u"Error!");
  EXPECT_EQ(controller_.Version(), u"");
  // Not ours to remove: it was there before and could not be deleted.
  EXPECT_TRUE(PathExists(ReportPath()));
}

TEST_F(CheckTest, ToolThatCannotStartGivesErrorAtOnce) {
  // Take the system's tool away for the length of this test.
  const std::wstring tool = SystemToolPath();
  const std::wstring aside = tool + L".aside";
  ASSERT_TRUE(MoveFileW(tool.c_str(), aside.c_str()));
  controller_.StartCheck();
  MoveFileW(aside.c_str(), tool.c_str());
  EXPECT_EQ(display_.status, u"Error!");
  EXPECT_EQ(Told(controller_),
            "the diagnostic tool could not start: file not found (CreateProcessW)");
  EXPECT_FALSE(display_.progress_visible);
  EXPECT_EQ(display_.timer_enable_count, 0);
  EXPECT_TRUE(controller_.ReportFile().empty());
  EXPECT_EQ(system_.ToolProcess(), nullptr);
}

TEST_F(CheckTest, DestroyWhileTheToolRunsStopsItAndRemovesTheReport) {
  SetTool(stand_in::kPartialHang);
  controller_.StartCheck();
  ASSERT_NE(system_.ToolProcess(), nullptr) << "the tool did not start";
  ASSERT_TRUE(WaitUntilWritten()) << "the tool did not write its half";
  ASSERT_TRUE(PathExists(ReportPath()));
  UniqueKernelHandle tool;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), system_.ToolProcess(), GetCurrentProcess(),
                              tool.put(), SYNCHRONIZE, FALSE, 0));
  controller_.FormDestroy();
  EXPECT_EQ(WaitForSingleObject(tool.get(), 0), WAIT_OBJECT_0);
  EXPECT_FALSE(PathExists(ReportPath()));
}

TEST_F(CheckTest, HalfReportFromAKilledTool) {
  // What the tool wrote before it was killed is read like any report: here
  // the version line and the first list made it into the file.
  SetTool(stand_in::kPartialHang);
  controller_.StartCheck();
  ASSERT_NE(system_.ToolProcess(), nullptr) << "the tool did not start";
  ASSERT_TRUE(WaitUntilWritten()) << "the tool did not write its half";
  UniqueKernelHandle tool;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), system_.ToolProcess(), GetCurrentProcess(),
                              tool.put(), PROCESS_TERMINATE | SYNCHRONIZE, FALSE, 0));
  TerminateProcess(tool.get(), 1);
  WaitForSingleObject(tool.get(), 10000);
  TickUntilDone();
  EXPECT_EQ(display_.status, u"Build 99.1");
  EXPECT_EQ(display_.sections[0], (Lines{u"Alpha part: 0/4 (plain)", u"Beta part:  2/4 (extra)"}));
  EXPECT_TRUE(display_.sections[2].empty());
  EXPECT_FALSE(PathExists(ReportPath()));
}

TEST_F(CheckTest, ToolGetsTheSystemPathAndAnUnquotedReportPath) {
  UseTempDir(L"dir with spaces \u00fc\u00df \u65e5\u672c");
  controller_.StartCheck();
  TickUntilDone();
  EXPECT_EQ(display_.status, u"Build 99.1");
  const std::vector<std::string> log = ToolLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], Narrow(SystemToolPath()) + "|dxdiag.exe /t " + Narrow(temp_dir_) + "~10.tmp");
  EXPECT_TRUE(FilesIn(temp_dir_).empty());
}

TEST_F(CheckTest, PlantedToolsBesideTheProgramAndInTheCurrentDirectoryAreNotRun) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring program_dir(self);
  program_dir.resize(program_dir.find_last_of(L'\\') + 1);
  const std::wstring beside = program_dir + L"dxdiag.exe";
  const std::wstring current_dir = temp_dir_ + L"cwd\\";
  CreateDirectoryW(current_dir.c_str(), nullptr);
  const std::wstring in_current = current_dir + L"dxdiag.exe";
  ASSERT_TRUE(CopyFileW(SystemToolPath().c_str(), beside.c_str(), FALSE));
  ASSERT_TRUE(CopyFileW(SystemToolPath().c_str(), in_current.c_str(), FALSE));
  wchar_t saved_dir[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, saved_dir);
  SetCurrentDirectoryW(current_dir.c_str());

  controller_.StartCheck();
  TickUntilDone();

  SetCurrentDirectoryW(saved_dir);
  DeleteFileW(beside.c_str());
  const std::vector<std::string> log = ToolLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].substr(0, log[0].find('|')), Narrow(SystemToolPath()));
  EXPECT_EQ(display_.status, u"Build 99.1");
}

TEST_F(CheckTest, UnreadableReportGivesErrorAndStays) {
  SetTool(stand_in::kWrite);
  controller_.StartCheck();
  ASSERT_NE(system_.ToolProcess(), nullptr);
  ASSERT_EQ(WaitForSingleObject(system_.ToolProcess(), 10000), WAIT_OBJECT_0);
  // Another process still writing: the reading must not take a half report.
  const UniqueFile writer(CreateFileW(ReportPath().c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(writer);
  TickUntilDone();
  EXPECT_EQ(display_.status, u"Error!");
  EXPECT_EQ(Told(controller_),
            "the report cannot be read: in use by another program (CreateFileW)");
  EXPECT_TRUE(PathExists(ReportPath()));
}

TEST_F(CheckTest, NoHandleLeftOpenAfterDestruction) {
  const DWORD before = OwnHandleCount();
  ASSERT_GT(before, 0u);
  {
    RecordingDisplay display;
    WindowsCheckSystem system;
    CheckController controller(display, system);
    SetTool(stand_in::kHang);
    controller.StartCheck();
    controller.TimerTimer();
    controller.FormDestroy();
  }
  EXPECT_EQ(OwnHandleCount(), before);
}

// The tool runs in a job that ends with the program. A program that runs
// inside a job of its own (one that may forbid another, as on Windows 7)
// still completes its check, with or without a job for the tool.
TEST_F(CheckTest, TheToolRunsInAJobThatNeverStopsTheCheck) {
  const struct {
    const char* name;
    bool inside_a_job;
  } cases[] = {
      {"as usual", false},
      // Last: this process stays in the job until it ends.
      {"this program inside a job of its own", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.inside_a_job) {
      // Kept open, and this process in it, until the process ends.
      static UniqueKernelHandle outer(CreateJobObjectW(nullptr, nullptr));
      ASSERT_TRUE(outer);
      ASSERT_TRUE(AssignProcessToJobObject(outer.get(), GetCurrentProcess()));
    }
    RecordingDisplay display;
    WindowsCheckSystem system;
    CheckController controller(display, system);
    SetTool(stand_in::kWrite, "sample-report.txt", 500);
    controller.StartCheck();
    ASSERT_NE(system.ToolProcess(), nullptr);
    BOOL in_job = FALSE;
    ASSERT_TRUE(IsProcessInJob(system.ToolProcess(), nullptr, &in_job));
    EXPECT_TRUE(in_job);
    if (!c.inside_a_job) {
      EXPECT_TRUE(system.ToolInJob());
    }
    std::printf("%s: the tool is %sin a job of the check's own\n", c.name,
                system.ToolInJob() ? "" : "not ");
    TickUntilEnded(controller, system, kTestTickPeriod, std::chrono::seconds(20));
    EXPECT_EQ(display.status, u"Build 99.1");
    controller.FormDestroy();
    EXPECT_FALSE(PathExists(ReportPath()));
  }
}

TEST_F(CheckTest, TemporaryDirectoryThatDoesNotExistGivesError) {
  UseTempDir(L"gone");
  RemoveDirectoryW(temp_dir_.c_str());
  controller_.StartCheck();
  TickUntilDone();
  EXPECT_EQ(display_.status, u"Error!");
  // Wine's GetTempFileNameW refuses a folder that is not there; Windows'
  // only composes the name, and the tool then writes no report.
  const std::string failure = Told(controller_);
  EXPECT_TRUE(failure ==
                  "the report cannot be named in the temporary folder: not a valid folder "
                  "(GetTempFileNameW)" ||
              failure == "the diagnostic tool wrote no report")
      << failure;
  EXPECT_FALSE(PathExists(temp_dir_));
}

TEST_F(CheckTest, HundredMegabyteReportIsRead) {
  // The version, one short list, then 100 MB of lines no rule captures.
  const std::wstring big = temp_dir_ + L"big-report.txt";
  {
    std::string report = "DirectX Version: Big 1\r\nAudio Compressors:\r\nSound,x\r\n\r\n";
    const std::string filler = "Filler line of a long report, not part of any list\r\n";
    while (report.size() < 100u * 1024 * 1024) report += filler;
    WriteFileBytes(big, report);
  }
  ApplyToThisProcess({{stand_in::kReport, big}});
  controller_.StartCheck();
  TickUntilDone(60000);
  DeleteFileW(big.c_str());
  EXPECT_EQ(display_.status, u"Big 1");
  EXPECT_EQ(display_.sections[4], (Lines{u"1. Sound", u"x"}));
  EXPECT_FALSE(PathExists(ReportPath()));
}

TEST(MakeTempFileName, SameNameEveryTimeInTheTemporaryDirectory) {
  wchar_t dir[MAX_PATH];
  GetTempPathW(MAX_PATH, dir);
  WindowsCheckSystem system;
  CallFailure failure;
  EXPECT_EQ(system.MakeTempFileName(L".tmp", failure), std::wstring(dir) + L"~10.tmp");
  EXPECT_EQ(system.MakeTempFileName(L".txt", failure), std::wstring(dir) + L"~10.txt");
  EXPECT_FALSE(failure);
  EXPECT_FALSE(PathExists(std::wstring(dir) + L"~10.txt"));
}

}  // namespace
}  // namespace quelmora::test
