// report-dump's command line: which job it is to do (read saved reports,
// check this machine, compare two reports), in which form, on what.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "report/encoding/code_page.h"
#include "report/input/read_file.h"

namespace quelmora {

enum class DumpMode { kRead, kCheck, kDiff };
enum class DumpFormat { kText, kJson, kSummary };

// One argument of the command line: as the platform gives it, and the
// same in UTF-8, as it is shown.
struct DumpArgument {
  NativePath native;
  std::string shown;
};

// A file named on the command line: as the platform takes it, and as it is
// shown (UTF-8). "-" is standard input.
struct DumpInput {
  NativePath path;
  std::string shown;
  bool standard_input = false;
};

struct DumpRequest {
  DumpMode mode = DumpMode::kRead;
  DumpFormat format = DumpFormat::kText;
  CodePageChoice code_page = CodePageChoice::Auto();
  std::vector<DumpInput> inputs;
  // --jobs: how many files are read at once; 0 for one per core
  std::uint32_t jobs = 1;
  // --check
  bool keep_report = false;
  DumpInput kept_report;
  std::uint32_t timeout_seconds = 300;
  // --output: a file, or a folder for "<computer>.json", that gets the line
  bool output = false;
  DumpInput output_target;
  // --diff
  bool all = false;

  bool help = false;
  bool version = false;
  std::string error;  // wrong usage, said in a line; empty when fine
};

// Reads the arguments after the program's name. Options may come before,
// between and after the files, as "--option value" or "--option=value";
// "--" ends them, so that a file may start with '-'. An option whose
// value may be left out ("--jobs") takes the next argument only when it is
// a whole number. An option that belongs to another mode than the one
// asked for is wrong usage.
DumpRequest ParseDumpArguments(const std::vector<DumpArgument>& arguments);

}  // namespace quelmora
