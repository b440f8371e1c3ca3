#include "report/meaning/report_pipeline.h"

#include <utility>

#include "report/base/text.h"

namespace quelmora {

namespace {

constexpr std::u16string_view kFirstTitle = u"System Information";

}  // namespace

void ReportPipeline::OnTitle(std::u16string_view title) {
  if (title == kFirstTitle && verdict_.HadTitle()) EndReport(false);
  facts_.StartSection(title);
  verdict_.OnTitle(title);
}

// The facts and the verdict see the line as it stands, before the
// interpretation tidies a captured line where it lies.
void ReportPipeline::OnLine(char16_t* line, size_t size, LineKind kind) {
  const std::u16string_view text(line, size);
  if (const std::u16string_view trimmed = Trim(text); !trimmed.empty()) {
    verdict_.OnLine(trimmed, kind);
  }
  if (kind == LineKind::kBody && facts_.Reading()) facts_.BodyLine(text);
  interpreter_.OnLine(line, size);
}

void ReportPipeline::EndReport(bool unended_last_line) {
  ReportResult& result = done_.emplace_back();
  interpreter_.Finish(result);
  result.facts = facts_.Finish();
  result.verdict = verdict_.Finish(result.facts, unended_last_line);
  verdict_ = VerdictReader();
}

std::vector<ReportResult> ReportPipeline::Finish(bool unended_last_line) {
  titles_.Finish(*this);
  EndReport(unended_last_line);
  std::vector<ReportResult> reports = std::move(done_);
  *this = ReportPipeline();
  return reports;
}

}  // namespace quelmora
