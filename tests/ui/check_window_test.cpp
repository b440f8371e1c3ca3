// The check as the window shows it: the tool's start, the moving status,
// the outcome, closing and the end of the session.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/ui/window_test.h"

namespace quelmora::test {
namespace {

// ---------------------------------------------------------------------------
// Start

// Started minimised, the window waits for its first activation; then the
// tool runs, and the status and the progress bar move while it does.
TEST_F(WindowTest, CheckWaitsForTheFirstActivationAndAnimatesWhileTheToolRuns) {
  ASSERT_NO_FATAL_FAILURE(Start(L"hang", FixturePath("sample-report.txt"), SW_SHOWMINNOACTIVE));
  ASSERT_TRUE(IsIconic(run_.Form()));
  EXPECT_EQ(SelectedPage(), 0);
  EXPECT_EQ(VisiblePages(), std::vector<int>{0});
  EXPECT_EQ(Status(), L"Check");
  EXPECT_FALSE(ProgressVisible());
  for (const std::wstring& memo : Memos()) EXPECT_EQ(memo, L"");
  // Nothing starts while the window has not been active.
  EXPECT_FALSE(WaitUntil([&] { return !ToolLog().empty(); }, 1500));
  EXPECT_EQ(Status(), L"Check");

  ShowWindow(run_.Form(), SW_RESTORE);
  ASSERT_NO_FATAL_FAILURE(WaitForToolRunning());
  EXPECT_EQ(run_.FocusedControl(), Child(kCloseButtonId));

  // Watch the animation through a whole cycle, from six dots back to one:
  // every status is one of its forms, and the bar shows throughout with
  // positions in range.
  std::set<std::wstring> statuses;
  std::set<int> positions;
  bool six_dots_seen = false, cycled = false;
  WaitUntil(
      [&] {
        const std::wstring status = Status();
        EXPECT_TRUE(IsCheckingStatus(status) && status != L"Check") << Narrow(status);
        EXPECT_TRUE(ProgressVisible());
        const int position = ProgressPosition();
        EXPECT_GE(position, 1);
        EXPECT_LE(position, kProgressMax);
        statuses.insert(status);
        positions.insert(position);
        if (status == L"Check ......") six_dots_seen = true;
        if (six_dots_seen && status == L"Check .") cycled = true;
        return cycled && statuses.size() == 6 && positions.size() >= 6;
      },
      20000);
  EXPECT_TRUE(cycled);
  EXPECT_EQ(statuses.size(), 6u);
  EXPECT_GE(positions.size(), 6u);
  EXPECT_EQ(ToolLog().size(), 1u);
  for (const std::wstring& memo : Memos()) EXPECT_EQ(memo, L"");
}

// What the tool's own process was given: a hidden window, normal priority,
// no console and no standard handles, the program's environment and
// current directory.
TEST_F(WindowTest, ToolStartsHiddenWithTheProgramsEnvironmentAndDirectory) {
  const std::wstring record = root_ + L"start.txt";
  const std::wstring marker = L"marker " + std::to_wstring(GetCurrentProcessId());
  program_directory_ = root_ + L"program dir";
  ASSERT_TRUE(CreateDirectoryW(program_directory_.c_str(), nullptr));
  extra_environment_ = {{stand_in::kStartRecord, record}, {stand_in::kMarker, marker}};
  ASSERT_NO_FATAL_FAILURE(Start(L"write"));
  ASSERT_NO_FATAL_FAILURE(WaitForCheckEnd());
  EXPECT_EQ(Status(), L"Build 99.1");

  std::map<std::string, std::string> started;
  for (const std::string& line : FileLines(record)) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos) started[line.substr(0, equals)] = line.substr(equals + 1);
  }
  ASSERT_FALSE(started.empty()) << "the tool recorded nothing";
  const unsigned long flags = std::stoul(started["flags"]);
  EXPECT_TRUE(flags & STARTF_USESHOWWINDOW) << flags;
  EXPECT_TRUE(flags & STARTF_USESTDHANDLES) << flags;
  EXPECT_EQ(started["show_window"], std::to_string(SW_HIDE));
  EXPECT_EQ(started["priority_class"], std::to_string(NORMAL_PRIORITY_CLASS));
  EXPECT_EQ(started["current_directory"], Narrow(program_directory_));
  EXPECT_EQ(started["console"], "no");
  EXPECT_EQ(started["stdout"], "none");
  EXPECT_EQ(started["marker"], Narrow(marker));
}

// Seen from outside, the status moves about every 500 ms, and the bar runs
// up to 20 and starts again at 1.
TEST_F(WindowTest, StatusMovesEveryHalfSecondAndTheBarWrapsToOne) {
  ASSERT_NO_FATAL_FAILURE(Start(L"hang"));
  ASSERT_NO_FATAL_FAILURE(WaitForToolRunning());
  std::vector<ULONGLONG> changes;  // when the status text changed
  std::vector<int> positions;      // each position seen, once per change
  std::wstring last_status = Status();
  bool wrapped = false;
  const ULONGLONG end = GetTickCount64() + 25000;
  while (GetTickCount64() < end && !(wrapped && changes.size() >= 9)) {
    const std::wstring status = Status();
    const int position = ProgressPosition();
    if (status != last_status) {
      changes.push_back(GetTickCount64());
      last_status = status;
    }
    if (positions.empty() || positions.back() != position) {
      if (!positions.empty() && positions.back() == kProgressMax && position == 1) wrapped = true;
      positions.push_back(position);
    }
    Sleep(5);
  }
  ASSERT_GE(changes.size(), 9u) << "fewer than eight ticks were seen";
  std::vector<ULONGLONG> intervals;
  for (size_t i = 1; i < changes.size(); ++i) intervals.push_back(changes[i] - changes[i - 1]);
  std::sort(intervals.begin(), intervals.end());
  const ULONGLONG median = intervals[intervals.size() / 2];
  EXPECT_GE(median, 400u);
  EXPECT_LE(median, 700u);
  EXPECT_TRUE(wrapped) << "the bar never went from 20 to 1";
  for (int position : positions) {
    EXPECT_GE(position, 1);
    EXPECT_LE(position, kProgressMax);
  }
}

// A temporary directory whose path does not fit in 260 characters cannot
// hold the report: "Error!" at once, and no tool is started.
TEST_F(WindowTest, TemporaryPathTooLongToUseGivesErrorWithoutStartingTheTool) {
  std::wstring long_dir = root_;
  while (long_dir.size() <= 300) {
    long_dir += L"a-folder-of-a-deeply-nested-temporary-path\\";
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + long_dir).c_str(), nullptr)) << GetLastError();
  }
  extra_environment_ = {{L"TMP", long_dir}, {L"TEMP", long_dir}};
  ASSERT_NO_FATAL_FAILURE(Start(L"write"));
  EXPECT_TRUE(WaitUntil([&] { return Status() == L"Error!"; }, 3000)) << Narrow(Status());
  EXPECT_FALSE(ProgressVisible());
  // A launch would show within moments; none may come.
  EXPECT_FALSE(WaitUntil([&] { return !ToolLog().empty() || !run_.Tools().empty(); }, 1500));
  EXPECT_EQ(Status(), L"Error!");
}

// ---------------------------------------------------------------------------
// The outcome

// What the window shows when the check is over, and what stays behind once
// the program has been closed.
TEST_F(WindowTest, OutcomeOfTheCheckShowsInTheWindow) {
  const std::array<std::wstring, kMemoCount> sample_memos = {
      MemoText({L"Alpha part: 0/4 (plain)", L"Beta part:  2/4 (extra)"}),
      MemoText({L"Device Name: Sample Pad", L"Attached: 1", L"", L"Device Name: Sample Board",
                L"Attached: 1"}),
      MemoText({L"1. Filter Alpha", L"alpha.dll,1.00.0001", L"", L"2. Filter Beta", L"beta.dll"}),
      MemoText({L"1. Codec Video A", L"1.2", L"", L"2. Codec Video B"}),
      MemoText({L"1. Codec Audio A", L"auda.dll"}),
  };
  const std::array<std::wstring, kMemoCount> no_memos{};
  const struct {
    const char* name;
    const wchar_t* mode;
    const char* fixture;
    const wchar_t* status;
    const std::array<std::wstring, kMemoCount>& memos;
    bool report_stays;  // an unreadable report is left for a look
  } cases[] = {
      {"sample report", L"write", "sample-report.txt", L"Build 99.1", sample_memos, false},
      {"no report written", L"nowrite", "sample-report.txt", L"Error!", no_memos, false},
      {"report without a version", L"write", "no-version.txt", L"Error!", no_memos, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Start(c.mode, FixturePath(c.fixture)));
    ASSERT_NO_FATAL_FAILURE(WaitForCheckEnd());
    EXPECT_EQ(Status(), c.status);
    EXPECT_FALSE(ProgressVisible());
    const std::array<std::wstring, kMemoCount> memos = Memos();
    for (int i = 0; i < kMemoCount; ++i) {
      EXPECT_EQ(memos[static_cast<size_t>(i)], c.memos[static_cast<size_t>(i)]) << "memo " << i + 1;
    }
    EXPECT_EQ(PathExists(ReportPath()), c.report_stays);

    ASSERT_NO_FATAL_FAILURE(CloseAndExpectCleanExit());
    EXPECT_EQ(PathExists(ReportPath()), c.report_stays);
    EXPECT_EQ(ToolLog().size(), 1u);
    run_.Reset();
    DeleteFileW(ReportPath().c_str());
    DeleteFileW(log_path_.c_str());
  }
}

// What report-dump read from a report: the version and the five memos' texts.
struct Reading {
  bool ok = false;
  std::wstring version;
  std::array<std::wstring, kMemoCount> memos;
};

bool ParseDump(const std::string& dump, Reading* reading) {
  std::istringstream in(dump);
  std::string line;
  if (!std::getline(in, line) || (line != "result: ok" && line != "result: error")) return false;
  reading->ok = line == "result: ok";
  // What the verdict says of the report the window does not show.
  do {
    if (!std::getline(in, line)) return false;
  } while (line.rfind("partial: ", 0) == 0 || line.rfind("quoted: ", 0) == 0);
  if (line.rfind("version: ", 0) != 0) return false;
  reading->version = Widen(line.substr(9));
  for (int memo = 0; memo < kMemoCount; ++memo) {
    const std::string head = "memo" + std::to_string(memo + 1) + ": ";
    if (!std::getline(in, line) || line.rfind(head, 0) != 0) return false;
    const unsigned long count = std::stoul(line.substr(head.size()));
    std::vector<std::wstring> lines;
    for (unsigned long i = 0; i < count; ++i) {
      if (!std::getline(in, line)) return false;
      lines.push_back(Widen(line));
    }
    reading->memos[static_cast<size_t>(memo)] = MemoText(lines);
  }
  return true;
}

// The first report of each encoding, by names like "05-win7-ansi1252-de.txt";
// a name of another shape stands for itself.
std::vector<std::wstring> OnePerEncoding(std::vector<std::wstring> names) {
  std::sort(names.begin(), names.end());
  std::set<std::wstring> seen;
  std::vector<std::wstring> chosen;
  for (const std::wstring& name : names) {
    const std::wstring stem = name.substr(0, name.rfind(L'.'));
    const size_t first = stem.find(L'-');
    const size_t second = first == std::wstring::npos ? first : stem.find(L'-', first + 1);
    std::wstring encoding = stem;
    if (second != std::wstring::npos) {
      encoding = stem.substr(second + 1, stem.find(L'-', second + 1) - second - 1);
    }
    if (seen.insert(encoding).second) chosen.push_back(name);
  }
  return chosen;
}

}  // namespace

void WindowTest::ExpectShowsWhatReportDumpReads(const std::wstring& report) {
  int dump_exit = -1;
  Reading expected;
  // The window reads its own machine's report in the system's code page;
  // report-dump is asked to read as it does.
  const std::string dump = RunAndCapture(Widen(QUELMORA_REPORT_DUMP),
                                         L"--code-page system \"" + report + L"\"", &dump_exit);
  const DWORD dump_error = GetLastError();
  ASSERT_TRUE(ParseDump(dump, &expected))
      << "report-dump exit " << dump_exit << ", error " << dump_error << ", output:\n"
      << dump.substr(0, 2000);
  EXPECT_EQ(dump_exit, expected.ok ? 0 : 1);
  ASSERT_NO_FATAL_FAILURE(Start(stand_in::kWrite, report));
  ASSERT_NO_FATAL_FAILURE(WaitForCheckEnd());
  EXPECT_EQ(Status(), expected.ok ? expected.version : L"Error!");
  const std::array<std::wstring, kMemoCount> memos = Memos();
  for (int i = 0; i < kMemoCount; ++i) {
    EXPECT_TRUE(memos[static_cast<size_t>(i)] == expected.memos[static_cast<size_t>(i)])
        << "memo " << i + 1 << " differs from report-dump's";
  }
  run_.Reset();
  DeleteFileW(ReportPath().c_str());
}

namespace {

// Real reports, one of each encoding: the window shows what report-dump
// reads from each (report-dump itself is held to every report elsewhere).
TEST_F(WindowTest, RealReportsShowWhatReportDumpReads) {
  const std::wstring dir = Widen(QUELMORA_SHARED_REPORTS_DIR) + L"\\";
  const std::vector<std::wstring> reports = OnePerEncoding(FilesIn(dir));
  if (reports.empty()) GTEST_SKIP() << "no real reports in " << QUELMORA_SHARED_REPORTS_DIR;
  for (const std::wstring& name : reports) {
    SCOPED_TRACE(Narrow(name));
    ASSERT_NO_FATAL_FAILURE(ExpectShowsWhatReportDumpReads(dir + name));
  }
}

// The largest real report alone: the same in one check, where checks are
// slow (the shipped build under emulation).
TEST_F(WindowTest, TheLargestRealReportShowsWhatReportDumpReads) {
  const std::wstring dir = Widen(QUELMORA_SHARED_REPORTS_DIR) + L"\\";
  std::wstring largest;
  ULONGLONG largest_size = 0;
  for (const FolderEntry& entry : EntriesIn(dir)) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    const std::wstring& name = entry.name;
    const bool is_text = name.size() > 4 && name.compare(name.size() - 4, 4, L".txt") == 0;
    if (!is_text ||
        !GetFileAttributesExW((dir + entry.name).c_str(), GetFileExInfoStandard, &data)) {
      continue;
    }
    const ULONGLONG size = (ULONGLONG{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    if (size > largest_size) {
      largest = entry.name;
      largest_size = size;
    }
  }
  if (largest.empty()) GTEST_SKIP() << "no real reports in " << QUELMORA_SHARED_REPORTS_DIR;
  SCOPED_TRACE(Narrow(largest));
  ExpectShowsWhatReportDumpReads(dir + largest);
}

// Switching to another window and back starts no second check, whether the
// first still runs or is over.
TEST_F(WindowTest, ActivatingAgainStartsNoSecondCheck) {
  OtherWindow other;
  ASSERT_NE(other.get(), nullptr);
  const struct {
    const char* name;
    const wchar_t* mode;
    bool still_running;
  } cases[] = {
      {"while the tool runs", L"hang", true},
      {"after the check", L"write", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Start(c.mode));
    if (c.still_running) {
      ASSERT_NO_FATAL_FAILURE(WaitForToolRunning());
    } else {
      ASSERT_NO_FATAL_FAILURE(WaitForCheckEnd());
    }
    const std::wstring status = Status();

    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(other.BringToFront());
      ASSERT_NO_FATAL_FAILURE(BringToFront());
    }
    // A second launch would show within moments; none may come.
    EXPECT_FALSE(WaitUntil([&] { return ToolLog().size() > 1 || run_.Tools().size() > 1; }, 2000));
    EXPECT_EQ(ToolLog().size(), 1u);
    if (c.still_running) {
      EXPECT_TRUE(IsCheckingStatus(Status()));
      EXPECT_TRUE(ProgressVisible());
    } else {
      EXPECT_EQ(Status(), status);
      EXPECT_FALSE(ProgressVisible());
    }
    run_.Reset();
    DeleteFileW(log_path_.c_str());
  }
}

// ---------------------------------------------------------------------------
// Closing

// Every way of closing ends the program with exit code 0, and a tool that
// still runs is stopped and its half-written report removed first.
TEST_F(WindowTest, ClosingWhileTheToolRunsStopsItAndRemovesTheReport) {
  const struct {
    const char* how;
    void (*close)(HWND form, HWND close_button);
  } cases[] = {
      {"Enter", [](HWND, HWND) { TypeKeys({}, {VK_RETURN}); }},
      {"Space", [](HWND, HWND) { TypeKeys({}, {VK_SPACE}); }},
      {"click on Close",
       [](HWND, HWND button) {
         const SIZE size = ClientSize(button);
         const LPARAM centre = MAKELPARAM(size.cx / 2, size.cy / 2);
         PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, centre);
         PostMessageW(button, WM_LBUTTONUP, 0, centre);
       }},
      {"close box", [](HWND form, HWND) { PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"Alt+F4", [](HWND, HWND) { TypeKeys({VK_MENU}, {VK_F4}); }},
      {"WM_CLOSE", [](HWND form, HWND) { PostMessageW(form, WM_CLOSE, 0, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_NO_FATAL_FAILURE(Start(L"partial-hang"));
    ASSERT_TRUE(WaitUntil([&] { return PathExists(ReportPath()) && !run_.Tools().empty(); },
                          kStartLimitMs));
    ASSERT_NO_FATAL_FAILURE(BringToFront());
    ASSERT_EQ(run_.FocusedControl(), Child(kCloseButtonId));
    c.close(run_.Form(), Child(kCloseButtonId));
    DWORD exit_code = 1;
    ASSERT_TRUE(run_.WaitForExit(kExitLimitMs, &exit_code)) << "the program did not end";
    EXPECT_EQ(exit_code, 0u);
    EXPECT_TRUE(run_.ToolsEnded());
    EXPECT_EQ(FilesIn(temp_dir_), std::vector<std::wstring>{});
    run_.Reset();
    RemoveTree(temp_dir_);
    CreateDirectoryW(temp_dir_.c_str(), nullptr);
  }
}

// Closing before the check starts, after it succeeded and after it failed:
// exit code 0 each time, and only a failed check's report stays behind.
TEST_F(WindowTest, ClosingInEachPhaseEndsCleanly) {
  const struct {
    const char* phase;
    const wchar_t* mode;
    const char* fixture;
    WORD show_command;  // minimised: never activated, so no check starts
    bool tool_started;
    bool report_stays;
  } cases[] = {
      {"before the tool starts", L"write", "sample-report.txt", SW_SHOWMINNOACTIVE, false, false},
      {"after success", L"write", "sample-report.txt", SW_SHOWNORMAL, true, false},
      {"after an error", L"write", "no-version.txt", SW_SHOWNORMAL, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phase);
    ASSERT_NO_FATAL_FAILURE(Start(c.mode, FixturePath(c.fixture), c.show_command));
    if (c.tool_started) {
      ASSERT_NO_FATAL_FAILURE(WaitForCheckEnd());
    } else {
      // Never activated, it starts nothing while it is left alone.
      EXPECT_FALSE(WaitUntil([&] { return !ToolLog().empty() || Status() != L"Check"; }, 1500))
          << "status " << Narrow(Status());
    }
    ASSERT_NO_FATAL_FAILURE(CloseAndExpectCleanExit());
    EXPECT_EQ(ToolLog().size(), c.tool_started ? 1u : 0u);
    EXPECT_EQ(PathExists(ReportPath()), c.report_stays);
    run_.Reset();
    DeleteFileW(ReportPath().c_str());
    DeleteFileW(log_path_.c_str());
  }
}

// The end of the session while the tool runs. When the session really
// ends, the tool is gone and so is its report by the time the program has
// answered, as Windows may end the process right after. When another
// program refused, the session goes on, and so do the check and the window.
TEST_F(WindowTest, EndOfSessionStopsTheCheckOnlyWhenTheSessionEnds) {
  const struct {
    const char* name;
    BOOL ending;
  } cases[] = {
      {"the session ends", TRUE},
      {"the end was cancelled", FALSE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // When the session goes on, the tool must still run as the messages come.
    extra_environment_ = {
        {stand_in::kDelayMs, c.ending ? std::wstring() : std::to_wstring(Scaled(2000))}};
    ASSERT_NO_FATAL_FAILURE(Start(c.ending ? L"partial-hang" : L"write"));
    ASSERT_NO_FATAL_FAILURE(WaitForToolRunning());
    if (c.ending) {
      ASSERT_TRUE(WaitUntil([&] { return PathExists(ReportPath()); }, kStartLimitMs));
    }
    DWORD_PTR may_end = FALSE;
    ASSERT_TRUE(SendMessageTimeoutW(run_.Form(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                    SMTO_ABORTIFHUNG, Scaled(10000), &may_end));
    EXPECT_TRUE(may_end);
    DWORD_PTR ignored = 0;
    ASSERT_TRUE(SendMessageTimeoutW(run_.Form(), WM_ENDSESSION, c.ending, ENDSESSION_LOGOFF,
                                    SMTO_ABORTIFHUNG, Scaled(10000), &ignored));
    DWORD exit_code = 1;
    if (c.ending) {
      EXPECT_TRUE(run_.ToolsEnded());
      EXPECT_FALSE(PathExists(ReportPath()));
      ASSERT_TRUE(run_.WaitForExit(kExitLimitMs, &exit_code));
      EXPECT_EQ(exit_code, 0u);
      EXPECT_EQ(FilesIn(temp_dir_), std::vector<std::wstring>{});
    } else {
      EXPECT_FALSE(run_.ToolsEnded());
      ASSERT_NO_FATAL_FAILURE(WaitForCheckEnd());
      EXPECT_EQ(Status(), L"Build 99.1");
      EXPECT_FALSE(run_.WaitForExit(500, &exit_code)) << "the program ended";
      EXPECT_TRUE(IsWindowVisible(run_.Form()));
      ASSERT_NO_FATAL_FAILURE(CloseAndExpectCleanExit());
    }
    run_.Reset();
  }
}

// Two copies share the report's fixed name. Neither may crash or hang: each
// ends with the version or "Error!", and closes with exit code 0.
TEST_F(WindowTest, TwoCopiesAtOnceEachEndInADefinedState) {
  EnvironmentChanges changes = stand_in::EnvironmentFor(
      {.report = FixturePath("sample-report.txt"), .delay_ms = 1000, .log = log_path_});
  changes.insert(changes.begin(), {{L"TMP", temp_dir_}, {L"TEMP", temp_dir_}});
  ProgramRun second;
  ASSERT_TRUE(run_.Start(Widen(QUELMORA_PROGRAM), changes));
  ASSERT_TRUE(second.Start(Widen(QUELMORA_PROGRAM), changes));
  ASSERT_NE(run_.WaitForWindow(kStartLimitMs), nullptr);
  ASSERT_NE(second.WaitForWindow(kStartLimitMs), nullptr);
  // Both windows get activated once, so both start a check.
  SetForegroundWindow(second.Form());
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == second.Form(); }, 10000));
  SetForegroundWindow(run_.Form());
  for (ProgramRun* run : {&run_, &second}) {
    HWND status = run->Control(kMsgLabelId);
    HWND progress = run->Control(kCheckProgressBarId);
    std::wstring text;
    EXPECT_TRUE(WaitUntil(
        [&] {
          run->Tools();  // notes each tool while it can still be found
          text = TextOf(status);
          return !IsWindowVisible(progress) && (text == L"Build 99.1" || text == L"Error!");
        },
        kCheckLimitMs))
        << "status " << Narrow(text);
  }
  for (ProgramRun* run : {&run_, &second}) {
    PostMessageW(run->Form(), WM_CLOSE, 0, 0);
    DWORD exit_code = 1;
    EXPECT_TRUE(run->WaitForExit(kStartLimitMs, &exit_code));
    EXPECT_EQ(exit_code, 0u);
    for (HANDLE tool : run->Tools()) EXPECT_EQ(WaitForSingleObject(tool, 0), WAIT_OBJECT_0);
  }
}

}  // namespace
}  // namespace quelmora::test
