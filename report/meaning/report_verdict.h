// Whether a reading holds a whole report: what a support desk must know
// before it trusts what the report says. A mail client that cut an
// attachment, or a customer who pasted half a file, leaves a report that
// reads as a healthy machine with fewer devices. docs/report-facts.md
// states the rules and what they cannot see.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "report/lines/section_titles.h"
#include "report/model/reading.h"

namespace quelmora {

// Watches one report's titles and lines as they come.
class VerdictReader {
 public:
  void OnTitle(std::string_view title);
  // A line with text, trimmed; blank lines tell nothing.
  void OnLine(std::string_view text, LineKind kind);
  // Whether any title came: a second "System Information" title after
  // one starts the next report.
  bool HadTitle() const { return titles_ > 0; }
  // The report's last line had no line end: the next report's opening
  // dashes were glued to it.
  void OnGluedEnd() { glued_end_ = true; }
  // The verdict, from what came and the sections the reading found.
  // `unended_last_line`: the text ended inside a line, without a line end.
  ReportVerdict Finish(const Reading& reading, bool unended_last_line) const;

 private:
  // Why the report is not whole; `cut` says whether it stops short (not
  // a fragment that lacks what every report has).
  std::string Partial(const Reading& reading, bool unended_last_line, bool& cut) const;
  std::string MayBeCut() const;
  // The last title is of a section whose end is known, and that end has
  // not come.
  bool EndsInsideKnownEnd() const;

  size_t titles_ = 0;
  std::string last_title_;
  size_t last_row_ = kReportSectionCount;  // kReportSections' row of the last title
  size_t furthest_row_ = 0;                // the furthest row of any known title, plus one
  bool body_after_title_ = false;          // a line with text below the last title
  bool ends_with_dashes_ = false;          // the last line with text is a line of dashes
  // The last line with text: the title of this row right after dashes,
  // never closed (kReportSectionCount: it is not).
  size_t unclosed_row_ = kReportSectionCount;
  // The end of the last section, when its rows says how it ends.
  bool end_block_ = false;
  bool end_line_ = false;
  bool system_line_ = false;  // a line of System Information, with or without its title
  bool glued_end_ = false;
  std::string dxdiag_version_;
};

}  // namespace quelmora
