#pragma once

#include <cstdio>
#include "report/read_file.h"

namespace quelmora {

// Reads the report at `path` exactly as the program does and prints what the
// window would show. Returns the exit status: 0 ok, 1 the error state.
int RunReportDump(const NativePath& path, std::FILE* out);

constexpr const char* kReportDumpUsage =
    "usage: report-dump REPORT-FILE\n"
    "Prints the DirectX version and the five lists that the checker would show "
    "for a saved diagnostic report. The file is only read.\n";

}  // namespace quelmora
