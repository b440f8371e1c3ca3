// report-dump's help, in parts written once each: --help prints the usage,
// what it does, the options and the exit status, on one screen; the manual
// page says the same, with the details between.
#pragma once

#include <string>
#include <string_view>

namespace quelmora {

struct DumpHelp {
  std::string_view usage;    // "usage: report-dump ..." and the other modes' lines
  std::string_view about;    // what it does, in a paragraph
  std::string_view details;  // the outputs, the code pages, the check, the diff
  std::string options;       // the options' lines (DumpOptionLines)
  std::string_view exit_status;
};

DumpHelp ReportDumpHelp();

// What --help prints: the usage, what it does, the options, the exit
// status, and where to read more; at most 40 lines of 80 columns.
std::string HelpText();

}  // namespace quelmora
