// The fixture of the window tests: Quelmora.exe runs on its own, with the
// stand-in diagnostic tool (installed in the Wine prefix, or on Windows
// itself named to the test build through stand_in::kToolInPlace), a
// temporary directory of the test's own, and the tests look at its window
// and use its keys and mouse from outside.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/support/scratch_folders.h"
#include "tests/support/under_wine_win.h"
#include "tests/ui/window_driver.h"
#include "ui/control_ids.h"

namespace quelmora::test {

constexpr int kMemoCount = 5;
constexpr int kProgressMax = 20;
constexpr int kStartLimitMs = 30000;
constexpr int kCheckLimitMs = 30000;
constexpr int kExitLimitMs = 20000;

std::wstring FixturePath(const char* name);

// "Check", or "Check " followed by one to six dots: what the status shows
// before and while the tool runs.
bool IsCheckingStatus(const std::wstring& status);

// A memo's text: each of its lines followed by CR LF.
std::wstring MemoText(const std::vector<std::wstring>& lines);

// Lines of a text file; none when it is missing.
std::vector<std::string> FileLines(const std::wstring& path);

class WindowTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the program with the stand-in tool in `mode` giving `report`,
  // and waits for its window. Fails the test when it does not show.
  // `extra_environment_` and `program_directory_` apply when set.
  void Start(const wchar_t* mode, const std::wstring& report = FixturePath("sample-report.txt"),
             WORD show_command = SW_SHOWNORMAL);
  // Starts the program as Start does, without waiting for its window.
  void Launch(const wchar_t* mode, const std::wstring& report = FixturePath("sample-report.txt"),
              WORD show_command = SW_SHOWNORMAL);

  HWND Child(int id) const { return run_.Control(id); }
  std::wstring Status() const { return TextOf(Child(kMsgLabelId)); }
  bool ProgressVisible() const;
  int ProgressPosition() const;
  int SelectedPage() const;
  // The pages that show, by index.
  std::vector<int> VisiblePages() const;
  std::array<std::wstring, kMemoCount> Memos() const;
  // Lines the stand-in tool logged, one per launch.
  std::vector<std::string> ToolLog() const { return FileLines(log_path_); }
  std::wstring ReportPath() const { return temp_dir_ + L"~10.tmp"; }

  // Waits for the window to show the outcome of the check: the status is
  // "Check" before it and animated during it.
  void WaitForCheckEnd();
  // Waits for the tool to have been started and the window to show so.
  void WaitForToolRunning();
  // Brings the program's window to the front, where typed keys go.
  void BringToFront();
  // Checks `report` in the window and expects the version and the five
  // lists that report-dump reads from it (check_window_test.cpp).
  void ExpectShowsWhatReportDumpReads(const std::wstring& report);
  // Closes the window and expects the program to end with exit code 0.
  void CloseAndExpectCleanExit();

  ProgramRun run_;
  std::wstring root_;      // of this test's files, with a backslash
  std::wstring temp_dir_;  // the program's temporary directory, with a backslash
  std::wstring log_path_;
  EnvironmentChanges extra_environment_;
  std::wstring program_directory_;  // the program's current directory; empty: ours
};

// A top-level window of the test's own, to switch the foreground to.
class OtherWindow {
 public:
  OtherWindow();
  OtherWindow(const OtherWindow&) = delete;
  OtherWindow& operator=(const OtherWindow&) = delete;
  ~OtherWindow();
  HWND get() const { return window_; }
  // Makes it the foreground window; false when that does not happen.
  bool BringToFront() const;

 private:
  HWND window_ = nullptr;
};

}  // namespace quelmora::test
