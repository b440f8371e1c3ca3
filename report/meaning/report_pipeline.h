// A text's lines, read into one report or several: the titles found, and
// each line handed to the window's lists, the facts and the verdict. A
// second "System Information" title after a report's sections starts the
// next report, so that two customers' reports pasted into one file are
// never read as one machine.
#pragma once

#include <vector>

#include "report/meaning/interpret.h"
#include "report/meaning/facts_reader.h"
#include "report/meaning/report_verdict.h"
#include "report/lines/section_titles.h"

namespace quelmora {

class ReportPipeline {
 public:
  // Every line of the text, in order; the pipeline may change it.
  void OnLine(char16_t* line, size_t size) { titles_.OnLine(line, size, *this); }
  // The reports, in text order, at least one. `unended_last_line`: the
  // text ended inside a line.
  std::vector<ReportResult> Finish(bool unended_last_line);

  // From the title finder.
  void OnTitle(std::u16string_view title);
  void OnLine(char16_t* line, size_t size, LineKind kind);

 private:
  void EndReport(bool unended_last_line);

  TitleFinder titles_;
  ReportInterpreter interpreter_;
  FactsReader facts_;
  VerdictReader verdict_;
  std::vector<ReportResult> done_;
};

}  // namespace quelmora
