// report-dump: what the window would show for saved diagnostic reports, and
// the facts a support desk asks of them, as text, JSON Lines or a summary.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/dump_arguments.h"

namespace quelmora {

// The whole command, given the arguments after the program's name.
// Returns the exit status, 2 for wrong usage.
int ReportDumpMain(const std::vector<DumpArgument>& arguments, std::FILE* out, std::FILE* err);

// What --version prints: "report-dump <version>" and LF.
std::string VersionLine();

}  // namespace quelmora
