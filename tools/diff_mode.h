// report-dump's third job: what changed between two reports, read exactly
// as report-dump reads them.
#pragma once

#include <cstdio>

#include "tools/dump_arguments.h"

namespace quelmora {

// Compares the request's two inputs and prints the changes. Returns the
// exit status as diff has it: 0 no change, 1 changes, 2 trouble (a file
// that gives no result, whose reason goes to `err`).
int RunDiff(const DumpRequest& request, std::FILE* out, std::FILE* err);

}  // namespace quelmora
