#include "report/meaning/report_pipeline.h"

#include <utility>

#include "report/base/text.h"
#include "report/meaning/derived_values.h"

namespace quelmora {

namespace {

constexpr std::string_view kFirstTitle = "System Information";

}  // namespace

void ReportPipeline::OnTitle(std::string_view title) {
  if (title == kFirstTitle && verdict_.HadTitle()) EndReport(false, true);
  facts_.StartSection(title, writer_, read_facts_);
  verdict_.OnTitle(title);
}

// The facts and the verdict see the line as it stands, before the
// interpretation tidies a captured line where it lies.
void ReportPipeline::OnLine(char* line, size_t size, LineKind kind, std::string_view trimmed) {
  const std::string_view text(line, size);
  if (!trimmed.empty()) verdict_.OnLine(trimmed, kind);
  if (kind == LineKind::kBody && facts_.Reading()) facts_.BodyLine(text, trimmed, writer_);
  interpreter_.OnLine(line, size, trimmed, writer_);
}

void ReportPipeline::EndReport(bool unended_last_line, bool another_follows) {
  if (!read_facts_.empty()) DeriveValues(writer_);
  writer_.reading().verdict = verdict_.Finish(writer_.reading(), unended_last_line);
  Reading reading = writer_.Finish();
  interpreter_.Reset();
  facts_.Reset();
  verdict_ = VerdictReader();
  done_(std::move(reading), another_follows);
}

void ReportPipeline::Finish(bool unended_last_line) {
  titles_.Finish(*this);
  EndReport(unended_last_line, false);
  titles_ = TitleFinder();
}

}  // namespace quelmora
