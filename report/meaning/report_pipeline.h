// A text's lines, read into one report or several: the titles found, and
// each line handed to the window's lists, the facts and the verdict. A
// second "System Information" title after a report's sections starts the
// next report, so that two customers' reports pasted into one file are
// never read as one machine, also where the first one's last line had no
// line end and the next one's dashes were glued to it. Each report is
// handed on as it ends.
//
// Before the titles are looked for, lines a mail client wrapped are joined
// again (wrapped_lines.h) and a double-spaced text's spacing is passed
// over (double_spacing.h), for the facts and the verdict only: the
// window's lists read the text's lines as they stand. Text before a
// report's first title and after its last section (section_end.h) is no
// part of the report; the verdict notes it (read_notes.h).
#pragma once

#include <functional>

#include "report/lines/double_spacing.h"
#include "report/lines/section_titles.h"
#include "report/lines/wrapped_lines.h"
#include "report/meaning/facts_reader.h"
#include "report/meaning/interpret.h"
#include "report/meaning/report_verdict.h"
#include "report/meaning/section_end.h"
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
    if (wrap_.Passing() && spacing_.Idle()) {
      // Most lines of most texts go straight to the titles.
      const std::string_view trimmed = TrimLine(std::string_view(line, size));
      spacing_.Pass(trimmed);
      return titles_.OnLine(line, size, trimmed, *this);
    }
    Arranged(line, size);
  }
  // The last report. `unended_last_line`: the text ended inside a line.
  void Finish(bool unended_last_line);

  // Whether the title of a section that reports have came, in any report
  // of the text so far.
  bool FoundReportTitle() const { return found_report_title_; }
  // Lines of the text around a quoted report that are not part of it: the
  // report being read is told of them.
  void AddLinesAround(size_t count) { lines_around_ += count; }

  // From the title finder.
  void OnTitle(std::string_view title, bool glued);
  void OnLine(char* line, size_t size, LineKind kind, std::string_view trimmed, LineRole role);

 private:
  // A line while a text's lines may be wrapped or spaced out.
  [[gnu::noinline]] void Arranged(char* line, size_t size) {
    wrap_.OnLine(line, size,
                 [this](char* text, size_t count, LineRole role) { Unwrapped(text, count, role); });
  }
  void Unwrapped(char* line, size_t size, LineRole role) {
    spacing_.OnLine(line, size, TrimLine(std::string_view(line, size)), role,
                    [this](char* text, size_t count, std::string_view trimmed, LineRole spaced) {
                      titles_.OnLine(text, count, trimmed, *this, spaced);
                    });
  }
  // A line for the facts and the verdict.
  void ReadingLine(std::string_view line, LineKind kind, std::string_view trimmed);
  [[gnu::noinline]] void LineAfter(LineKind kind, std::string_view trimmed);
  void EndReport(bool unended_last_line, bool another_follows);

  Done done_;
  FactSectionSet read_facts_;
  WrapJoiner wrap_;
  DoubleSpacing spacing_;
  TitleFinder titles_;
  ReadingWriter writer_;
  ReportInterpreter interpreter_;
  FactsReader facts_;
  VerdictReader verdict_;
  SectionEndWatch section_end_;
  bool found_report_title_ = false;
  // How the report being read arrived.
  ReadNotes notes_;
  bool text_before_ = false;     // text before its first title, "System Information"
  bool text_after_ = false;      // one after its last section was over
  bool in_title_after_ = false;  // the lines of a title in that text
  bool last_text_read_ = false;  // the last line with text was the report's
  size_t lines_around_ = 0;
};

}  // namespace quelmora
