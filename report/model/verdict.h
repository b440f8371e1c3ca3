// Whether a reading holds a whole report: what a support desk must know
// before it trusts what the report says (report/meaning/report_verdict.h
// reads it; docs/report-facts.md states the rules).
#pragma once

#include <string>

#include "report/input/file_look.h"

namespace quelmora {

struct ReportVerdict {
  // False when the text has no section title and no line of System
  // Information: it is no report at all. `kind` says what it looks like.
  bool is_report = true;
  FileKind kind;
  // Why the report is not whole, in a few words; empty when it is.
  std::string partial;
  // Why a report that is not known to be partial may still be cut, where
  // the rules cannot decide (its generation's last section is not known,
  // or not every whole report writes it); empty when they can.
  std::string may_be_cut;
  // The quote mark that stood before every line, and was taken away
  // ("> " of a report quoted in a mail); empty when none did.
  std::string quote_prefix;

  bool whole() const { return partial.empty(); }
};

}  // namespace quelmora
