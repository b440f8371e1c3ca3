// Whether a reading holds a whole report: what a support desk must know
// before it trusts what the report says (report/meaning/report_verdict.h
// reads it; docs/report-facts.md states the rules).
#pragma once

#include <cstdint>
#include <string>

#include "report/input/file_look.h"
#include "report/model/read_notes.h"

namespace quelmora {

struct ReportVerdict {
  // False when the text has no section title and no line of System
  // Information: it is no report at all. `kind` says what it looks like.
  bool is_report = true;
  FileKind kind;
  // Why the report is not whole, in a few words; empty when it is.
  std::string partial;
  // Whether a partial report stops short, cut inside a section or before
  // one (not a fragment that lacks what every report has).
  bool cut = false;
  // Why a report that is not known to be partial may still be cut, where
  // the rules cannot decide (its generation's last section is not known,
  // or not every whole report writes it); empty when they can.
  std::string may_be_cut;
  // The quote mark that stood before every line, and was taken away
  // ("> " of a report quoted in a mail); empty when none did.
  std::string quote_prefix;
  // How the text was read where it did not arrive as the tool wrote it
  // (read_notes.h), and the numbers two of the notes give: the width the
  // lines were wrapped at, the lines around a quote that are not part of
  // the report.
  ReadNotes notes;
  std::uint32_t wrapped_at = 0;
  std::uint32_t lines_around_quote = 0;

  bool whole() const { return partial.empty(); }
  size_t NumberOf(ReadNote note) const {
    if (note == ReadNote::kWrapped) return wrapped_at;
    if (note == ReadNote::kReply) return lines_around_quote;
    return 0;
  }
};

}  // namespace quelmora
