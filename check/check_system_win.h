// The processes and files of a check on Windows: the diagnostic tool
// started by its full path in the system directory, the report in the
// user's temporary directory.
#pragma once

#include <windows.h>

#include "check/check_system.h"
#include "report/base/owners_win.h"

namespace quelmora {

// Who runs the check. The window, as it was designed: the report under a
// fixed name, the tool inheriting the caller's inheritable handles. A
// command line: a report of a name of its own, so that it never meets the
// window's or another run's, and nothing inherited.
enum class CheckCaller : std::uint8_t { kWindow, kCommandLine };

// Test builds only (QUELMORA_TEST_SWITCHES): when this environment variable
// names a program, the check starts it in place of the system's tool. Under
// Wine the tests put their stand-in tool into the test prefix's system
// directory; on Windows itself the system directory is no place for it.
inline constexpr wchar_t kTestToolVariable[] = L"QUELMORA_TEST_TOOL";

class WindowsCheckSystem final : public CheckSystem {
 public:
  explicit WindowsCheckSystem(CheckCaller caller = CheckCaller::kWindow) : caller_(caller) {}
  WindowsCheckSystem(const WindowsCheckSystem&) = delete;
  WindowsCheckSystem& operator=(const WindowsCheckSystem&) = delete;
  ~WindowsCheckSystem() override = default;

  NativePath MakeTempFileName(const NativePath& extension, CallFailure& failure) override;
  bool FileExists(const NativePath& path) override;
  void DeleteFileQuietly(const NativePath& path) override;
  std::optional<std::uint64_t> LastWriteTime(const NativePath& path) override;
  Reading ReadReport(const NativePath& path, LoadError& error) override;
  bool LaunchTool(const NativePath& report, CallFailure& failure) override;
  bool ToolStillRuns() override;
  void WaitForTool(int milliseconds) override;
  void TerminateTool(bool wait) override;
  void ReleaseTool() override;

  // The running tool's process handle, or null (for tests).
  HANDLE ToolProcess() const { return FProcessInfo.process.get(); }
  // Whether the tool was put in a job that ends with this program (for
  // tests).
  bool ToolInJob() const { return static_cast<bool>(job_); }

 private:
  CheckCaller caller_;
  SECURITY_ATTRIBUTES FSecurityAttributes{};
  // The launch's PROCESS_INFORMATION, its handles owned. The thread handle
  // is closed as soon as the tool runs; the ids are never needed.
  UniqueProcess FProcessInfo;
  // The job the tool runs in, so that it never outlives this program; null
  // when it could not be put in one.
  UniqueKernelHandle job_;
};

}  // namespace quelmora
