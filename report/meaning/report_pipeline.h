// A text's lines, read into one report or several: the titles found, and
// each line handed to the window's lists, the facts and the verdict. A
// second "System Information" title after a report's sections starts the
// next report, so that two customers' reports pasted into one file are
// never read as one machine. Each report is handed on as it ends.
#pragma once

#include <functional>

#include "report/lines/section_titles.h"
#include "report/meaning/facts_reader.h"
#include "report/meaning/interpret.h"
#include "report/meaning/report_verdict.h"
#include "report/model/reading_writer.h"

namespace quelmora {

class ReportPipeline {
 public:
  // A report that has ended, and whether another follows it in the text.
  using Done = std::function<void(Reading&&, bool another_follows)>;
  // `read_facts`: the sections whose facts' bodies are read (an output's
  // own); every section is found all the same.
  ReportPipeline(Done done, FactSectionSet read_facts)
      : done_(std::move(done)), read_facts_(read_facts) {}

  // Every line of the text, in order; the pipeline may change it.
  void OnLine(char* line, size_t size) {
    titles_.OnLine(line, size, TrimLine(std::string_view(line, size)), *this);
  }
  // The last report. `unended_last_line`: the text ended inside a line.
  void Finish(bool unended_last_line);

  // From the title finder.
  void OnTitle(std::string_view title);
  void OnLine(char* line, size_t size, LineKind kind, std::string_view trimmed);

 private:
  void EndReport(bool unended_last_line, bool another_follows);

  Done done_;
  FactSectionSet read_facts_;
  TitleFinder titles_;
  ReadingWriter writer_;
  ReportInterpreter interpreter_;
  FactsReader facts_;
  VerdictReader verdict_;
};

}  // namespace quelmora
