// report-dump --check where only Windows itself shows it: Ctrl+C and
// Ctrl+Break from its console, the system's own diagnostic tool, and a
// check run as SYSTEM by the Task Scheduler, in SYSTEM's temporary folder.
// Under Wine each is skipped, saying why.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/check/check_test_support.h"
#include "tests/support/run_program_win.h"
#include "tests/support/under_wine_win.h"
#include "tests/tools/check_command_support_win.h"

namespace quelmora::test {
namespace {

// Sets an environment variable of this process (removes it when empty) for
// as long as it lives; the value before comes back afterwards.
class ScopedVariable {
 public:
  ScopedVariable(const wchar_t* name, const std::wstring& value)
      : name_(name), saved_(GetEnv(name)) {
    ApplyToThisProcess({{name_, value}});
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;
  ~ScopedVariable() { ApplyToThisProcess({{name_, saved_}}); }

 private:
  std::wstring name_;
  std::wstring saved_;
};

std::wstring WithBackslashes(std::wstring path) {
  std::replace(path.begin(), path.end(), L'/', L'\\');
  return path;
}

std::wstring SystemProgram(const wchar_t* name) {
  wchar_t dir[MAX_PATH] = L"";
  GetSystemDirectoryW(dir, MAX_PATH);
  return std::wstring(dir) + L"\\" + name;
}

class CheckOnWindows : public CheckTest {
 protected:
  std::wstring ReportDump() const { return WithBackslashes(Widen(QUELMORA_REPORT_DUMP)); }
  // The files of ours in the temporary folder: report-dump's reports are
  // qrd????.tmp.
  std::vector<std::wstring> ReportsLeftIn(const std::wstring& dir) const {
    std::vector<std::wstring> left;
    for (const std::wstring& name : FilesIn(dir)) {
      if (_wcsnicmp(name.c_str(), L"qrd", 3) == 0) left.push_back(name);
    }
    return left;
  }
};

// This process answers every console event it sends itself: Ctrl+Break
// would otherwise end it. Kept for the life of the process, as the system
// delivers the event on a thread of its own, later.
BOOL WINAPI IgnoreConsoleEvent(DWORD) {
  return TRUE;
}

// A person presses Ctrl+C or Ctrl+Break in the console window where the
// check runs: report-dump gets a console of its own (hidden), and the event
// goes to every process of that console, as the keys send it. (Not a new
// process group in this test's console: CREATE_NEW_PROCESS_GROUP turns
// Ctrl+C off in the new group, and GenerateConsoleCtrlEvent cannot aim
// Ctrl+C at a group.)
TEST_F(CheckOnWindows, CtrlCAndCtrlBreakStopTheCheckAndRemoveTheReport) {
  if (UnderWine()) {
    GTEST_SKIP() << "Wine sends no console event to another process (GenerateConsoleCtrlEvent "
                    "fails with error 6)";
  }
  ASSERT_TRUE(SetConsoleCtrlHandler(IgnoreConsoleEvent, TRUE));
  // Whatever this process was started with, the check's process handles
  // Ctrl+C: the setting is inherited.
  SetConsoleCtrlHandler(nullptr, FALSE);
  const struct {
    const char* keys;
    DWORD event;
  } cases[] = {{"Ctrl+C", CTRL_C_EVENT}, {"Ctrl+Break", CTRL_BREAK_EVENT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    SetTool(stand_in::kPartialHang);
    const std::wstring child_log = Root() + L"child.log";
    DeleteFileW(child_log.c_str());
    ApplyToThisProcess({{stand_in::kChildLog, child_log}});

    const std::wstring out_path = Root() + L"console-out.txt";
    const std::wstring err_path = Root() + L"console-err.txt";
    SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
    UniqueProcess check;
    {
      const UniqueFile out(CreateFileW(out_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                       &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                       nullptr));
      const UniqueFile err(CreateFileW(err_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                       &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                       nullptr));
      ASSERT_TRUE(out && err) << GetLastError();
      STARTUPINFOW startup{};
      startup.cb = sizeof(startup);
      startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
      startup.wShowWindow = SW_HIDE;
      startup.hStdOutput = out.get();
      startup.hStdError = err.get();
      std::wstring command = L"\"" + ReportDump() + L"\" --check --json";
      PROCESS_INFORMATION info{};
      ASSERT_TRUE(CreateProcessW(ReportDump().c_str(), command.data(), nullptr, nullptr, TRUE,
                                 CREATE_NEW_CONSOLE, nullptr, nullptr, &startup, &info))
          << "CreateProcessW: " << GetLastError();
      check = UniqueProcess(info);
    }
    ASSERT_TRUE(WaitUntilWritten(30000 * TimeScale())) << "the tool did not write its half";
    ASSERT_EQ(ReportsLeftIn(temp_dir_).size(), 1u) << "no report while the tool runs";

    // Into the check's console, the keys, and out again.
    FreeConsole();
    ASSERT_TRUE(AttachConsole(GetProcessId(check.process.get())))
        << "AttachConsole: " << GetLastError();
    const BOOL sent = GenerateConsoleCtrlEvent(c.event, 0);
    const DWORD send_error = GetLastError();
    FreeConsole();
    ASSERT_TRUE(sent) << "GenerateConsoleCtrlEvent: " << send_error;

    ASSERT_EQ(WaitForSingleObject(check.process.get(), static_cast<DWORD>(20000 * TimeScale())),
              WAIT_OBJECT_0)
        << "report-dump did not end";
    DWORD exit_code = 0;
    GetExitCodeProcess(check.process.get(), &exit_code);
    EXPECT_EQ(exit_code, 1u);
    const std::string out = ReadWholeFile(out_path);
    const std::string reason = "the check was stopped before the diagnostic tool finished";
    EXPECT_EQ(Member(out, "result"), "error") << out;
    EXPECT_EQ(Member(out, "reason"), reason);
    EXPECT_EQ(ReadWholeFile(err_path),
              "report-dump: " + Member(out, "computer") + ": " + reason + "\n");
    EXPECT_TRUE(FilesIn(temp_dir_).empty()) << "the report was left behind";
    // Neither the tool nor the child it started outlives the check.
    EXPECT_TRUE(WaitForNoProcessNamed(L"dxdiag.exe", 10000));
    EXPECT_FALSE(ReadWholeFile(child_log).empty()) << "the tool started no child";
  }
}

// The machine's own tool, whatever version it reports.
TEST_F(CheckOnWindows, TheRealToolGivesAVersionAndLeavesNothing) {
  if (UnderWine()) {
    GTEST_SKIP() << "the real diagnostic tool is on Windows only; under Wine the tool is Wine's "
                    "(CheckCommandTest.WinesOwnToolGivesWinesVersion)";
  }
  if (!PathExists(SystemProgram(L"dxdiag.exe"))) {
    GTEST_SKIP() << "this Windows has no diagnostic tool in its system directory";
  }
  const ScopedVariable system_tool(stand_in::kToolInPlace, L"");
  const ProgramOutput run = RunProgram(ReportDump(), L"--check --json", Root(), 150000);
  std::printf("the system's tool reports \"%s\"\n", Member(run.out, "version").c_str());
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(Member(run.out, "result"), "ok") << run.out;
  EXPECT_NE(Member(run.out, "version"), "");
  EXPECT_NE(Member(run.out, "version"), "<none>");
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(ReportsLeftIn(temp_dir_).empty());
  // Anything else there is the tool's own doing, not the check's: named, not
  // failed.
  for (const std::wstring& name : FilesIn(temp_dir_)) {
    std::printf("the tool left %s in the temporary folder\n", Narrow(name).c_str());
  }
  EXPECT_TRUE(WaitForNoProcessNamed(L"dxdiag.exe", 10000));
  EXPECT_TRUE(ToolLog().empty()) << "the stand-in ran";
}

bool Elevated() {
  UniqueKernelHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put())) return false;
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  return GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof(elevation), &size) &&
         elevation.TokenIsElevated;
}

// A task of the Task Scheduler's, run once and deleted however the test ends.
class ScheduledTask {
 public:
  explicit ScheduledTask(std::wstring name, const std::wstring& scratch)
      : name_(std::move(name)), scratch_(scratch) {}
  ScheduledTask(const ScheduledTask&) = delete;
  ScheduledTask& operator=(const ScheduledTask&) = delete;
  ~ScheduledTask() { Schtasks(L"/delete /tn " + name_ + L" /f"); }
  ProgramOutput Schtasks(const std::wstring& arguments) const {
    return RunProgram(SystemProgram(L"schtasks.exe"), arguments, scratch_, 30000);
  }
  const std::wstring& name() const { return name_; }

 private:
  std::wstring name_;
  std::wstring scratch_;
};

// As SYSTEM, as Intune, Configuration Manager or a scheduled task runs it:
// the report goes to SYSTEM's temporary folder, not a user's, and is gone
// from there afterwards.
TEST_F(CheckOnWindows, AsSystemTheCheckUsesSystemsTemporaryFolderAndLeavesNothing) {
  if (UnderWine()) GTEST_SKIP() << "Wine has no Task Scheduler to run a program as SYSTEM";
  if (!Elevated()) GTEST_SKIP() << "a task that runs as SYSTEM is made from an elevated prompt";
  const std::wstring stand_in = GetEnv(stand_in::kToolInPlace);
  if (stand_in.empty()) GTEST_SKIP() << "no stand-in tool named: run this test through CTest";

  // What the task runs, SYSTEM's temporary folder and all: the check with
  // the stand-in, then the listing of our reports in that folder, then the
  // status, last, under its final name.
  const std::wstring script = Root() + L"as-system.cmd";
  const std::wstring out = Root() + L"system-out.txt";
  const std::wstring err = Root() + L"system-err.txt";
  const std::wstring listing = Root() + L"system-left.txt";
  const std::wstring temp_named = Root() + L"system-temp.txt";
  const std::wstring status = Root() + L"system-status.txt";
  const std::wstring tool_log = Root() + L"tool.log";  // the one ToolLog reads
  const std::string lines[] = {
      "@echo off",
      "set " + Narrow(stand_in::kToolInPlace) + "=" + Narrow(stand_in),
      "set " + Narrow(stand_in::kMode) + "=" + Narrow(stand_in::kWrite),
      "set " + Narrow(stand_in::kReport) + "=" +
          Narrow(WithBackslashes(FixturePath("sample-report.txt"))),
      "set " + Narrow(stand_in::kLog) + "=" + Narrow(tool_log),
      "\"" + Narrow(ReportDump()) + "\" --check --json > \"" + Narrow(out) + "\" 2> \"" +
          Narrow(err) + "\"",
      "set CHECK_STATUS=%ERRORLEVEL%",
      "if defined TMP (set FOLDER=%TMP%) else (set FOLDER=%TEMP%)",
      "echo %FOLDER%> \"" + Narrow(temp_named) + "\"",
      "dir /b \"%FOLDER%\\qrd*.tmp\" > \"" + Narrow(listing) + "\" 2> nul",
      "echo %CHECK_STATUS%> \"" + Narrow(status) + ".part\"",
      "move /y \"" + Narrow(status) + ".part\" \"" + Narrow(status) + "\" > nul",
  };
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  ASSERT_TRUE(WriteWholeFile(script, text));

  ScheduledTask task(L"QuelmoraCheckAsSystem-" + std::to_wstring(GetCurrentProcessId()), Root());
  // Once, at a time that never comes: the task runs when /run says so.
  const ProgramOutput created =
      task.Schtasks(L"/create /tn " + task.name() +
                    L" /ru SYSTEM /sc once /st 00:00 /f /tr \"\\\"" + script + L"\\\"\"");
  ASSERT_EQ(created.exit_code, 0) << created.out << created.err;
  const ProgramOutput ran = task.Schtasks(L"/run /tn " + task.name());
  ASSERT_EQ(ran.exit_code, 0) << ran.out << ran.err;
  const DWORD limit = static_cast<DWORD>(60000 * TimeScale());
  for (DWORD waited = 0; waited < limit && !PathExists(status); waited += 100) Sleep(100);
  ASSERT_TRUE(PathExists(status)) << "the task did not finish within a minute";

  EXPECT_EQ(ReadWholeFile(status), "0\r\n") << ReadWholeFile(err);
  const std::string json = ReadWholeFile(out);
  EXPECT_EQ(Member(json, "result"), "ok") << json;
  EXPECT_EQ(Member(json, "version"), "Build 99.1");
  EXPECT_EQ(ReadWholeFile(err), "");

  // The tool was given a report in SYSTEM's temporary folder, below the
  // Windows folder and not this user's, and the report is gone from it.
  std::string folder = ReadWholeFile(temp_named);
  folder.erase(folder.find_last_not_of("\r\n ") + 1);
  wchar_t windows_dir[MAX_PATH] = L"";
  GetWindowsDirectoryW(windows_dir, MAX_PATH);
  EXPECT_EQ(_strnicmp(folder.c_str(), Narrow(windows_dir).c_str(), wcslen(windows_dir)), 0)
      << folder;
  std::printf("SYSTEM's temporary folder: %s\n", folder.c_str());
  const std::vector<std::string> log = ToolLog();
  ASSERT_EQ(log.size(), 1u);
  const std::string given = log[0].substr(log[0].find(" /t ") + 4);
  EXPECT_EQ(_strnicmp(given.c_str(), (folder + "\\qrd").c_str(), folder.size() + 4), 0) << given;
  const std::string report = given.substr(given.find_last_of('\\') + 1);
  const std::string left = ReadWholeFile(listing);
  EXPECT_EQ(left.find(report), std::string::npos) << "left in SYSTEM's temporary folder: " << left;
}

}  // namespace
}  // namespace quelmora::test
