// The contract between the tests and the stand-ins they install in the
// test prefix: the stand-in diagnostic tool (tests/fake_dxdiag, the prefix's
// own dxdiag.exe) and the stand-in browser (tests/fake_browser). Both take
// their instructions from the environment they inherit; this header names
// every variable once, says what it means, and builds the environment for
// a run. The stand-ins, the tests and the window bench all use it.
#pragma once

#include <string>

#include "tests/support/win_text.h"

namespace quelmora::test::stand_in {

// What the tool does; one of the modes below. Unset: write.
inline constexpr wchar_t kMode[] = L"QUELMORA_FAKE_MODE";
inline constexpr wchar_t kWrite[] = L"write";      // copies the report, then ends
inline constexpr wchar_t kNoWrite[] = L"nowrite";  // ends at once, writing nothing
// Writes the first half of the report, keeps the file open and waits forever.
inline constexpr wchar_t kPartialHang[] = L"partial-hang";
inline constexpr wchar_t kHang[] = L"hang";        // waits forever, writing nothing
inline constexpr wchar_t kExit259[] = L"exit259";  // writes, then ends with code 259

// The file the tool copies, byte for byte, to the report path it is given.
inline constexpr wchar_t kReport[] = L"QUELMORA_FAKE_REPORT";
// Milliseconds the tool waits before it writes.
inline constexpr wchar_t kDelayMs[] = L"QUELMORA_FAKE_DELAY_MS";
// A file the tool appends "<its own path>|<its command line>" to, a line
// for each start.
inline constexpr wchar_t kLog[] = L"QUELMORA_FAKE_LOG";
// A file the tool creates once all it writes is written and flushed (half
// a report in partial-hang), so that a test can wait for that.
inline constexpr wchar_t kWrittenSignal[] = L"QUELMORA_FAKE_WRITTEN";
// A file to which the tool, before anything else, appends the process id of
// a child it starts: a copy of itself that waits forever and logs nothing.
inline constexpr wchar_t kChildLog[] = L"QUELMORA_FAKE_CHILD_LOG";
// A file the tool writes what it was started with to, a "name=value" line
// each: flags (the startup record's), show_window, priority_class,
// current_directory, console (yes/no), stdout (handle/none) and marker (the
// value of kMarker in the environment it inherited).
inline constexpr wchar_t kStartRecord[] = L"QUELMORA_FAKE_START_RECORD";
inline constexpr wchar_t kMarker[] = L"QUELMORA_TEST_MARKER";

// The stand-in tool's path, for a test build of the programs to start in
// the system's tool's place (kTestToolVariable, check/check_system_win.h).
// Under Wine it is unset: the stand-in is the test prefix's own dxdiag.exe.
// On Windows itself CTest sets it for every test, naming a copy of the
// stand-in called dxdiag.exe, as the system directory is no place for it.
inline constexpr wchar_t kToolInPlace[] = L"QUELMORA_TEST_TOOL";

// The stand-in browser appends its arguments, "|" between them, to this
// file, a line for each start.
inline constexpr wchar_t kBrowserLog[] = L"QUELMORA_FAKE_BROWSER_LOG";

// One run of the tool, as a test asks for it.
struct Run {
  const wchar_t* mode = kWrite;
  std::wstring report = {};  // the file to copy
  int delay_ms = 0;
  std::wstring log = {};             // empty: none
  std::wstring written_signal = {};  // empty: none
};

// The environment that asks for `run`. Every variable of the tool's
// contract is named, those the run does not use removed, so that nothing of
// an earlier run or of the caller's own environment is left to the tool.
inline EnvironmentChanges EnvironmentFor(const Run& run) {
  return {
      {kMode, run.mode},
      {kReport, run.report},
      {kDelayMs, run.delay_ms > 0 ? std::to_wstring(run.delay_ms) : std::wstring()},
      {kLog, run.log},
      {kWrittenSignal, run.written_signal},
      {kChildLog, L""},
      {kStartRecord, L""},
  };
}

// Every variable of the tool's contract removed.
inline EnvironmentChanges Cleared() {
  EnvironmentChanges changes = EnvironmentFor({});
  for (auto& change : changes) change.second.clear();
  return changes;
}

}  // namespace quelmora::test::stand_in
