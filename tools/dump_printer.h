// report-dump's outputs: one printer per format (text, JSON Lines, the
// summary), chosen once from the request, that every mode hands its
// readings and changes to. A mode says only what a reading is of.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "report/compare/report_diff.h"
#include "tools/diff_format.h"
#include "tools/dump_arguments.h"
#include "tools/json_format.h"

namespace quelmora {

// What a reading is of, as each format says it first: a saved report's
// file and which of the file's reports it is, or the computer checked and
// when.
struct ReadingHead {
  std::string_view key;         // "file" or "computer"
  std::string_view name;        // the path as given, or the computer's name
  std::string_view checked_at;  // a check's time, ISO 8601 in UTC; empty for a file
  ReportPlace place;
  // How many reports the file holds, where that is known when the reading
  // is printed (text and summary say "position: 2 of 3"; JSON needs only
  // whether there are several).
  size_t count = 1;
  // Whether text and summary say "<key>: <name>" in a line before the
  // first report: for each of several files, and for a check.
  bool named = false;
};

// A saved file's report; `several`, when more than one file is read.
ReadingHead FileHead(std::string_view shown, ReportPlace place, size_t count, bool several);
// The reading of this machine's check.
ReadingHead CheckHead(std::string_view computer, std::string_view checked_at);

class DumpPrinter {
 public:
  virtual ~DumpPrinter() = default;

  // One reading; `reason` says why it gave no result, when it gave none
  // (see failure_words.h).
  virtual void Reading(const ReadingHead& head, const quelmora::Reading& reading,
                       std::string_view reason) = 0;

  // What changed from one report to the other (see diff_format.h); each
  // side's path as given.
  virtual void Changes(const DiffSide& old_side, const DiffSide& new_side, const ReportDiff& diff,
                       bool all) = 0;
};

// The sections whose facts a format shows, which are all a reading for it
// needs to read: none for the text, which shows the window's lists.
FactSectionSet SectionsShown(DumpFormat format);

// The printer of a format, that hands what it prints to `write`. The
// summary tells changes as text does: --diff takes no --summary.
std::unique_ptr<DumpPrinter> MakePrinter(DumpFormat format,
                                         std::function<void(std::string_view)> write);

}  // namespace quelmora
