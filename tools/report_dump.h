#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "report/read_file.h"

namespace quelmora {

// Reads each report exactly as the program does and prints what the window
// would show for it. With more than one file, each file's output follows a
// line "file: <path as given>". `display_paths` are the same paths in UTF-8
// for those lines. Returns the exit status: 0 when every file had a version,
// 1 when any did not.
int RunReportDump(const std::vector<NativePath>& paths,
                  const std::vector<std::string>& display_paths, std::FILE* out);

constexpr const char* kReportDumpUsage =
    "usage: report-dump REPORT-FILE...\n"
    "Prints the DirectX version and the five lists that the checker would show "
    "for saved diagnostic reports. The files are only read.\n"
    "With several files, each file's output is preceded by a line \"file: <path>\".\n"
    "Exit status: 0 every file had a version, 1 any did not, 2 wrong usage.\n";

}  // namespace quelmora
