// Where a section whose end is known is over: after the last line the
// diagnostic tool writes of it. What follows up to the next section of the
// report is no part of it: the rest of a log the report was pasted into, a
// script's output after it, a mail's signature. docs/report-facts.md
// states the rule and what it cannot see.
//
// The three sections that end alike in every real report
// (section_table.h's `end`):
//  - "DirectShow Filters": the blank line after the filters of its last
//    category, "Audio Renderers:";
//  - "EVR Power Information": the "Decode Power Usage:" line of its last
//    profile, "PowerFlags:";
//  - "Diagnostics": the last error report, "+++ WER9 +++", is over at its
//    "No Data", or after the line of the label that ended the record
//    before it with the most labels: the records of one report end alike
//    ("P10" in one that writes no more, "Cab Guid" or its translation in
//    one that writes the files and the report's id after it), but for
//    those that Windows cut short, which end earlier with fewer labels. A
//    label that ends its line keeps the lines below it up to a blank line.
//    When no record before it has data, where it ends is not known.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "report/model/section_table.h"

namespace quelmora {

class SectionEndWatch {
 public:
  // A section starts: its row of kReportSections (kReportSectionCount for
  // a title no report writes).
  void OnTitle(size_t row);
  // Whether a line of its body, trimmed, is one to watch (OnLine): before
  // its last block, only the line that starts it counts, and most lines
  // are told by their first byte.
  bool Watches(std::string_view text) const {
    return end_ != nullptr && (in_last_block_ || error_reports_ ||
                               (!text.empty() && text.front() == end_->block.front()));
  }
  // A line of its body that it watches, trimmed (blank lines too), before
  // the section is over.
  void OnLine(std::string_view text) {
    if (error_reports_) return OnErrorReportLine(text);
    Watch(text);
  }
  // Whether the section is over: the lines after it are not the report's.
  bool Over() const { return over_; }

 private:
  void Watch(std::string_view text);
  void OnErrorReportLine(std::string_view text);

  const SectionEnd* end_ = nullptr;  // the section's, when it is known
  bool error_reports_ = false;
  bool in_last_block_ = false;  // a line that starts the last block came
  bool over_ = false;
  // Diagnostics: the label of the last labelled line of the record being
  // read and how many labels it has; the label that ended the record with
  // the most labels before the last, and how many it had.
  bool in_record_ = false;
  bool record_has_data_ = false;
  bool first_line_of_record_ = false;
  bool in_last_list_ = false;  // the lines below the last label, which ended its line
  std::string last_label_;
  size_t labels_ = 0;
  std::string record_end_;
  size_t most_labels_ = 0;
};

}  // namespace quelmora
