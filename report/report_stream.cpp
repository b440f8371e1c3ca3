#include "report/report_stream.h"

#include "report/base/text.h"

namespace quelmora {

void ReportStream::Line(char16_t* line, size_t size) {
  const std::u16string_view text(line, size);
  // The quoted reading takes its copy before the other may change the line.
  switch (quotes_.Take(text)) {
    case QuoteStripper::kQuoteStarts:
      unquoted_ = std::make_unique<ReportPipeline>();
      for (size_t i = 0; i < quotes_.BlankLinesBefore(); ++i) {
        char16_t blank = 0;
        unquoted_->OnLine(&blank, 0);
      }
      [[fallthrough]];
    case QuoteStripper::kQuoted:
      unquoted_->OnLine(quotes_.Line().data(), quotes_.Line().size());
      break;
    case QuoteStripper::kQuoteEnds:
      unquoted_.reset();
      break;
    case QuoteStripper::kNotQuoted:
      break;
  }
  pipeline_.OnLine(line, size);
}

bool ReportStream::Text(std::u16string& text) {
  had_text_ = true;
  // False once a NUL has ended the text.
  return splitter_.Feed(text.data(), text.size(),
                        [this](char16_t* line, size_t size) { Line(line, size); });
}

std::vector<ReportResult> ReportStream::Finish() {
  decoder_.Finish(*this);
  // A last line without a line end is cut, unless it is blank.
  bool unended = false;
  splitter_.Finish([&](char16_t* line, size_t size) {
    unended = !IsBlank(std::u16string_view(line, size));
    Line(line, size);
  });
  std::vector<ReportResult> reports;
  if (unquoted_) {
    reports = unquoted_->Finish(unended);
    for (ReportResult& report : reports) report.verdict.quote_prefix = quotes_.Prefix();
  } else {
    reports = pipeline_.Finish(unended);
  }
  for (ReportResult& report : reports) {
    report.read_as = encoding_;
    if (!report.verdict.is_report) report.verdict.kind = kind_;
  }
  return reports;
}

}  // namespace quelmora
