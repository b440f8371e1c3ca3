// report-dump's second job, on Windows: checking this machine. It runs the
// DirectX Diagnostic Tool as the window does, waits for it at most
// --timeout seconds, reads its report in the system's code page and prints
// the reading as it prints a saved file's, with "computer" and
// "checked_at" in place of "file". The report, a file of a name of its own
// in the temporary folder, is removed in every case (copied first to
// --keep-report's file when asked); the tool and what it started are ended
// when the wait ends otherwise than by the tool's end. With --output, what
// is printed also replaces a file, whole or not at all (output_file_win.h).
#pragma once

#include <cstdio>

#include "tools/dump_arguments.h"

namespace quelmora {

// The exit status: 0 when a version was read (and a copy or a file asked
// for was made), 1 when not.
int RunCheck(const DumpRequest& request, std::FILE* out, std::FILE* err);

}  // namespace quelmora
