// Shared set-up of the check tests under Windows: the check with the real
// processes and files, a temporary directory of each test's own (through
// TMP and TEMP, which GetTempPathW reads), the stand-in tool's instructions
// through the environment the tool inherits, and ticks.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/check_controller.h"
#include "check/check_system_win.h"
#include "check/check_ticks.h"
#include "tests/check/recording_display.h"
#include "tests/support/scratch_folders.h"
#include "tests/support/stand_in_tool.h"
#include "tests/support/win_text.h"

namespace quelmora::test {

// Ticks come faster in the tests than the check's own period: a test waits
// for an outcome, not for the status's animation.
constexpr std::chrono::milliseconds kTestTickPeriod{50};

std::wstring FixturePath(const char* name);
void WriteFileBytes(const std::wstring& path, const std::string& bytes);
// The tool the check starts: the system directory's dxdiag.exe, or in a
// test build on Windows itself the stand-in named by stand_in::kToolInPlace.
std::wstring SystemToolPath();

class CheckTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes a fresh temporary directory whose name ends with `leaf` and points
  // TMP and TEMP at it.
  void UseTempDir(const std::wstring& leaf);
  void SetTool(const wchar_t* mode, const char* fixture = "sample-report.txt", int delay_ms = 0);
  // Waits until the stand-in has written all it writes; false when it has
  // not within `limit_ms`.
  bool WaitUntilWritten(int limit_ms = 10000) const;
  // Ticks until the check has ended, at most about `limit_ms`.
  void TickUntilDone(int limit_ms = 20000);
  std::wstring ReportPath() const { return temp_dir_ + L"~10.tmp"; }
  // The lines the fake tool logged: "<its own path>|<its command line>".
  std::vector<std::string> ToolLog() const;
  // The test's own folder, beside its temporary folder; ends with a
  // backslash.
  const std::wstring& Root() const { return root_; }

  RecordingDisplay display_;
  WindowsCheckSystem system_;
  CheckController controller_{display_, system_};
  std::wstring temp_dir_;  // ends with a backslash

 private:
  std::wstring saved_tmp_, saved_temp_;
  std::wstring log_path_;
  std::wstring written_signal_;
  std::wstring root_;
};

}  // namespace quelmora::test
