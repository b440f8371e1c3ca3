// report-dump: what the window would show for saved diagnostic reports, as
// text or as JSON Lines.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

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
// "file: <path as given>". JSON: one line per file. Returns the exit status:
// 0 when every file had a version, 1 when any did not.
int RunReportDump(DumpFormat format, const std::vector<NativePath>& paths,
                  const std::vector<std::string>& display_paths, std::FILE* out);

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
    "\"file: <path as given>\".\n"
    "\n"
    "--json: JSON Lines, one object per file, in the order given:\n"
    "  {\"file\":...,\"result\":\"ok\"|\"error\",\"version\":...,\"debug_levels\":[...],\n"
    "   \"input_devices\":[...],\"directshow_filters\":[...],\n"
    "   \"video_compressors\":[...],\"audio_compressors\":[...]}\n"
    "  An error adds \"reason\": the file is missing, cannot be read, or has no\n"
    "  version line.\n"
    "\n"
    "A file that cannot be read never stops the others.\n"
    "Exit status: 0 every file had a version, 1 any did not, 2 wrong usage.\n";

}  // namespace quelmora
