// report-dump: what the window would show for saved diagnostic reports, as
// text or as JSON Lines.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "report/load_report.h"
#include "report/read_file.h"

namespace quelmora {

enum class DumpFormat { kText, kJson };

// What the command line asks for.
struct DumpRequest {
  DumpFormat format = DumpFormat::kText;
  bool help = false;
  std::vector<size_t> files;  // indices of the arguments that name reports
  std::string error;          // wrong usage, said in a line; empty when fine
};

// Reads the arguments after the program's name (in UTF-8). Options come
// before the files; "--" ends them, so that a file may start with '-'.
DumpRequest ParseDumpArguments(const std::vector<std::string>& arguments);

// Reads each report exactly as the program does and prints what the window
// would show. `display_paths` are the same paths in UTF-8, for the output.
// Text: with more than one file, each file's output follows a line
// "file: <path as given>"; a file without a result is told of on `err`
// (when given) with ErrorLine. JSON: one line per file, the reason in it.
// Returns the exit status: 0 when every file had a version, 1 when any did
// not.
int RunReportDump(DumpFormat format, const std::vector<NativePath>& paths,
                  const std::vector<std::string>& display_paths, std::FILE* out,
                  std::FILE* err = nullptr);

// The line that tells why a file gave no result, ended by LF:
// "report-dump: <path>: <reason> (<call>, error <code>)", the part in
// brackets only when a call failed.
std::string ErrorLine(std::string_view display_path, const LoadError& error);

// The whole command: `arguments` as the platform gives them, `display` the
// same in UTF-8. Returns the exit status, 2 for wrong usage.
int ReportDumpMain(const std::vector<NativePath>& arguments,
                   const std::vector<std::string>& display, std::FILE* out, std::FILE* err);

constexpr const char* kReportDumpUsage =
    "usage: report-dump [--json] [--] REPORT-FILE...\n"
    "       report-dump --help\n"
    "\n"
    "Prints the DirectX version and the five lists that the checker would show\n"
    "for saved diagnostic reports (dxdiag /t). The files are only read.\n"
    "\n"
    "Text (the default), UTF-8 with LF line ends: for each file \"result: ok\" or\n"
    "\"result: error\", \"version: ...\", then for each list \"memoN: <count>\" and\n"
    "that many lines. With several files, each file's output follows a line\n"
    "\"file: <path as given>\". Why a file gave \"result: error\" goes to\n"
    "standard error: \"report-dump: <path>: <reason>\", the reason as below.\n"
    "\n"
    "--json: JSON Lines, one object per file, in the order given:\n"
    "  {\"file\":...,\"result\":\"ok\"|\"error\",\"version\":...,\"debug_levels\":[...],\n"
    "   \"input_devices\":[...],\"directshow_filters\":[...],\n"
    "   \"video_compressors\":[...],\"audio_compressors\":[...]}\n"
    "  An error adds \"reason\", which starts with \"the file is missing\", \"the\n"
    "  file cannot be read\" or \"the report has no version line\", and may go on\n"
    "  with what the system said: \"the file cannot be read: access denied\".\n"
    "\n"
    "A file that cannot be read never stops the others.\n"
    "Exit status: 0 every file had a version, 1 any did not, 2 wrong usage.\n";

}  // namespace quelmora
