#include "report/meaning/report_pipeline.h"

#include <utility>

#include "report/base/text.h"
#include "report/meaning/derived_values.h"

namespace quelmora {

void ReportPipeline::OnTitle(std::string_view title, bool glued) {
  // "System Information" with other text glued to it is that title, where
  // a report starts: within a report it is a title no report writes.
  const bool first = title == kFirstTitle || (!verdict_.HadTitle() && IsFirstTitle(title));
  const std::string_view name = first ? kFirstTitle : title;
  const size_t row = ReportSectionOf(name);
  if (row == kReportSectionCount && section_end_.Over()) {
    // A title of the text after the report: its lines are that text's.
    text_after_ = true;
    in_title_after_ = true;
    return;
  }
  if (row < kReportSectionCount) found_report_title_ = true;
  bool after_report = false;
  if (first && verdict_.HadTitle()) {
    if (glued && last_text_read_) verdict_.OnGluedEnd();
    EndReport(false, true);
    after_report = true;
  }
  if (!verdict_.HadTitle()) {
    // The report's first title. Before a part of a report, what came may
    // be its own; before "System Information", a line of text, or text
    // glued to the title or its dashes, is not the report's.
    text_before_ = first && !after_report && (last_text_read_ || glued || name != title);
    if (glued && after_report) notes_.Add(ReadNote::kGlued);
  }
  // A section of the report: what came between was not after its last one.
  text_after_ = in_title_after_ = false;
  if (spacing_.Active()) notes_.Add(ReadNote::kDoubleSpaced);
  section_end_.OnTitle(row);
  facts_.StartSection(name, writer_, read_facts_);
  verdict_.OnTitle(name);
}

// The facts and the verdict see the line as it stands, before the
// interpretation tidies a captured line where it lies.
void ReportPipeline::OnLine(char* line, size_t size, LineKind kind, std::string_view trimmed,
                            LineRole role) {
  if (role != LineRole::kWindow) ReadingLine(std::string_view(line, size), kind, trimmed);
  if (role != LineRole::kReading) interpreter_.OnLine(line, size, trimmed, writer_);
}

void ReportPipeline::ReadingLine(std::string_view line, LineKind kind, std::string_view trimmed) {
  if (section_end_.Over()) return LineAfter(kind, trimmed);
  if (!trimmed.empty()) {
    verdict_.OnLine(trimmed, kind);
    last_text_read_ = true;
  }
  if (kind != LineKind::kBody) return;
  if (facts_.Reading()) facts_.BodyLine(line, trimmed, writer_);
  // Where a section whose end is known may end.
  if (section_end_.Watches(trimmed)) section_end_.OnLine(trimmed);
}

// Text after the report: not read into its facts, and only as plain
// lines into the verdict, but for a line of dashes of its own, which may
// be the next section's, cut short.
void ReportPipeline::LineAfter(LineKind kind, std::string_view trimmed) {
  if (trimmed.empty()) return;
  if (kind == LineKind::kBody) in_title_after_ = false;
  const bool dashes = kind == LineKind::kDashes && !in_title_after_;
  text_after_ = text_after_ || !dashes;
  last_text_read_ = false;
  verdict_.OnLine(trimmed, dashes ? LineKind::kDashes : LineKind::kBody);
}

void ReportPipeline::EndReport(bool unended_last_line, bool another_follows) {
  if (!read_facts_.empty()) DeriveValues(writer_);
  // A last line without a line end in the text after the report cuts
  // nothing of it.
  ReportVerdict verdict = verdict_.Finish(writer_.reading(), unended_last_line && !text_after_);
  if (verdict.is_report) {
    if (text_before_) notes_.Add(ReadNote::kTextBefore);
    if (text_after_) notes_.Add(ReadNote::kTextAfter);
    if (const size_t width = wrap_.Width(); width > 0) {
      notes_.Add(ReadNote::kWrapped);
      verdict.wrapped_at = static_cast<std::uint32_t>(width);
    }
    if (lines_around_ > 0) {
      notes_.Add(ReadNote::kReply);
      verdict.lines_around_quote = static_cast<std::uint32_t>(lines_around_);
    }
    verdict.notes = notes_;
  }
  writer_.reading().verdict = std::move(verdict);
  Reading reading = writer_.Finish();
  interpreter_.Reset();
  facts_.Reset();
  verdict_ = VerdictReader();
  section_end_ = SectionEndWatch();
  notes_ = ReadNotes();
  text_before_ = text_after_ = in_title_after_ = last_text_read_ = false;
  lines_around_ = 0;
  done_(std::move(reading), another_follows);
}

void ReportPipeline::Finish(bool unended_last_line) {
  wrap_.Finish([this](char* text, size_t count, LineRole role) { Unwrapped(text, count, role); });
  spacing_.Finish([this](char* text, size_t count, std::string_view trimmed, LineRole role) {
    titles_.OnLine(text, count, trimmed, *this, role);
  });
  titles_.Finish(*this);
  EndReport(unended_last_line, false);
  titles_ = TitleFinder();
}

}  // namespace quelmora
