// The processes and files a check uses, kept apart so that the check's
// decisions can be made, and tested, without Windows. The program's own
// implementation is in check_system_win.cpp; tests bring theirs.
#pragma once

#include <cstdint>
#include <optional>

#include "report/base/call_failure.h"
#include "report/model/reading.h"
#include "report/load_report.h"
#include "report/input/read_file.h"

namespace quelmora {

class CheckSystem {
 public:
  virtual ~CheckSystem() = default;

  // The report path: the temporary directory followed by "~10" and the
  // extension, the same on every run. Empty, with the call that failed in
  // `failure`, when the temporary directory cannot be named or is too long
  // to hold the name.
  virtual NativePath MakeTempFileName(const NativePath& extension, CallFailure& failure) = 0;

  // True when a file (not a directory) is at `path`, also one that another
  // process holds open or locked.
  virtual bool FileExists(const NativePath& path) = 0;
  // Deletes the file; failures are not reported.
  virtual void DeleteFileQuietly(const NativePath& path) = 0;
  // The file's last write time, or nothing when it cannot be read.
  virtual std::optional<std::uint64_t> LastWriteTime(const NativePath& path) = 0;
  // The report read as the window shows it: not ok() when it is missing,
  // cannot be read or has no version line, which `error` then says.
  virtual Reading ReadReport(const NativePath& path, LoadError& error) = 0;

  // Starts the diagnostic tool, hidden, to write its report to `report`.
  // False, with the call that failed in `failure`, when it cannot be
  // started.
  virtual bool LaunchTool(const NativePath& report, CallFailure& failure) = 0;
  // True while the launched tool runs; false once it has ended, and when
  // that cannot be found out.
  virtual bool ToolStillRuns() = 0;
  // Waits up to `milliseconds` for the launched tool to end, returning as
  // soon as it does (at once when none runs).
  virtual void WaitForTool(int milliseconds) = 0;
  // Ends the tool with exit code 0, ignoring failures; with `wait`, waits a
  // moment for it to let go of its report.
  virtual void TerminateTool(bool wait) = 0;
  // Lets go of the tool's process for good.
  virtual void ReleaseTool() = 0;
};

}  // namespace quelmora
