// report-dump's first job: reading saved reports.
#pragma once

#include <cstdio>

#include "tools/dump_arguments.h"

namespace quelmora {

// Reads each of the request's inputs in turn, exactly as the window reads a
// report but in the request's code page, and prints it in the request's
// format. Text and summary: with more than one input, each one's output
// follows a line "file: <as given>" (a summary's after an empty line); an
// input without a result is told of on `err` (when given) with ErrorLine.
// JSON: one line per input, the reason in it. With request.jobs other than
// 1, that many inputs (0: one per core) are read at once, each job with a
// reader of its own, and each input's output is written whole, in the
// order given, once those before it are: the same bytes as one job's.
// Returns the exit status: 0 when every input had a version, 1 when any
// did not.
int RunRead(const DumpRequest& request, std::FILE* out, std::FILE* err = nullptr);

}  // namespace quelmora
