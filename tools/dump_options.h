// report-dump's options, in one table: the modes each goes with, whether it
// takes a value, what it sets, and its lines in --help. The parser and the
// help are both made from it.
#pragma once

#include <string>
#include <string_view>

#include "tools/dump_arguments.h"

namespace quelmora {

// The modes an option goes with.
struct ModeSet {
  bool read, check, diff;
  bool Has(DumpMode mode) const {
    return mode == DumpMode::kRead ? read : mode == DumpMode::kCheck ? check : diff;
  }
};

struct DumpOption {
  std::string_view name;        // "--timeout"
  std::string_view alias = {};  // another name for it ("-h"), or empty
  ModeSet modes;
  // Its value as --help names it ("SECONDS"); empty when it takes none.
  std::string_view value = {};
  // For a value that may be left out: the value it then stands for
  // ("--jobs" alone is "--jobs 0"). The next argument is its value only
  // when it is a whole number; --help shows the value in brackets.
  std::string_view absent_value = {};
  // Sets what it stands for in the request from its value (empty when it
  // takes none); wrong usage goes into the request's error.
  void (*apply)(DumpRequest& request, const DumpInput& value);
  // What it does, for --help, without the mode that it alone goes with.
  std::string_view help;
};

// The option of this name or alias; null for none.
const DumpOption* FindDumpOption(std::string_view name);

// "reading files or --check": the modes of a set, as wrong usage names
// them.
std::string ModeWords(const ModeSet& modes);

// The options' lines in --help: each one's names and value, then from the
// 24th column what it does, with "(--check) " before it when it goes with
// that mode alone, in lines of at most 80 columns.
std::string DumpOptionLines();

}  // namespace quelmora
