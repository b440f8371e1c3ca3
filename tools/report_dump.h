// report-dump: what the window would show for saved diagnostic reports, and
// the facts a support desk asks of them, as text, JSON Lines or a summary.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "report/lines/read_file.h"

namespace quelmora {

// The whole command: `arguments` as the platform gives them, `shown` the
// same in UTF-8. Returns the exit status, 2 for wrong usage.
int ReportDumpMain(const std::vector<NativePath>& arguments, const std::vector<std::string>& shown,
                   std::FILE* out, std::FILE* err);

// What --help prints, and the manual page's text.
extern const char* const kReportDumpUsage;

// What --version prints: "report-dump <version>" and LF.
std::string VersionLine();

}  // namespace quelmora
