// A CheckSystem whose tool and files follow a script, for testing the
// check's decisions without processes or a disk. Files live in a map; the
// tool "runs" for a given number of polls and then leaves its report (or
// none); every action is written to a log.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "check/check_system.h"
#include "report/load_report.h"

namespace quelmora::test {

inline NativePath Path(const std::string& ascii) {
  return NativePath(ascii.begin(), ascii.end());
}

class ScriptedSystem : public CheckSystem {
 public:
  struct File {
    std::string bytes;
    std::uint64_t written = 0;  // last write time
    bool readable = true;       // false: held open for writing elsewhere
    bool deletable = true;      // false: read-only, or in use
  };

  // The script.
  NativePath temp_name = Path("T:/temp/~10.tmp");  // empty: no temporary directory
  bool launch_succeeds = true;
  int polls_running = 0;                 // polls that find the tool running
  std::optional<std::string> leaves;     // the report the tool writes as it ends
  std::optional<std::string> at_launch;  // a part it has written as soon as it starts
  bool report_held_open = false;         // someone else still writes it when it is read
  std::map<NativePath, File> files;
  // What the failing calls tell: the temporary directory's naming, the
  // launch, and the opening of a report that someone else writes. (Codes
  // of Windows: a name too long, file not found, a sharing violation.)
  CallFailure temp_name_failure{"GetTempPathW", ErrorCodes::kWindows, 206};
  CallFailure launch_failure{"CreateProcessW", ErrorCodes::kWindows, 2};
  CallFailure held_open_failure{"CreateFileW", ErrorCodes::kWindows, 32};

  std::vector<std::string> log;

  NativePath MakeTempFileName(const NativePath& extension, CallFailure& failure) override {
    if (temp_name.empty()) {
      failure = temp_name_failure;
      return {};
    }
    return temp_name.substr(0, temp_name.rfind('.')) + extension;
  }
  bool FileExists(const NativePath& path) override { return files.count(path) != 0; }
  void DeleteFileQuietly(const NativePath& path) override {
    log.push_back("delete");
    const auto file = files.find(path);
    if (file != files.end() && file->second.deletable) files.erase(file);
  }
  std::optional<std::uint64_t> LastWriteTime(const NativePath& path) override {
    const auto file = files.find(path);
    if (file == files.end()) return std::nullopt;
    return file->second.written;
  }
  Reading ReadReport(const NativePath& path, LoadError& error) override {
    log.push_back("read");
    const auto file = files.find(path);
    if (file == files.end()) {
      error = {LoadFailure::kMissing, {"CreateFileW", ErrorCodes::kWindows, 2}};
      return {};
    }
    if (!file->second.readable) {
      error = {LoadFailure::kUnreadable, held_open_failure};
      return {};
    }
    Reading result = InterpretReportBytes(file->second.bytes);
    error = result.ok() ? LoadFailure::kNone : LoadFailure::kNoVersion;
    return result;
  }

  bool LaunchTool(const NativePath& report, CallFailure& failure) override {
    log.push_back("launch");
    if (!launch_succeeds) {
      failure = launch_failure;
      return false;
    }
    report_ = report;
    running_ = true;
    polls_left_ = polls_running;
    if (at_launch) Write(*at_launch);
    return true;
  }
  bool ToolStillRuns() override {
    if (running_ && polls_left_ > 0) {
      --polls_left_;
      return true;
    }
    if (running_) {
      running_ = false;
      if (leaves) Write(*leaves);
    }
    return false;
  }
  // The script's time is its polls: nothing to wait for.
  void WaitForTool(int) override {}
  void TerminateTool(bool wait) override {
    log.push_back(wait ? "terminate and wait" : "terminate");
    running_ = false;  // killed: it writes nothing more
  }
  void ReleaseTool() override { log.push_back("release"); }

 private:
  void Write(const std::string& bytes) {
    File& file = files[report_];
    file.bytes = bytes;
    file.written = ++clock_;
    file.readable = !report_held_open;
  }

  NativePath report_;
  bool running_ = false;
  int polls_left_ = 0;
  std::uint64_t clock_ = 100;
};

}  // namespace quelmora::test
