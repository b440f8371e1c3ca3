#include "report/report_stream.h"

#include "report/base/text.h"

namespace quelmora {

ReportStream::ReportStream(TextEncoding encoding, CodePageDecoder& code_pages, FileKind kind,
                           FactSectionSet read_facts, Each each)
    : encoding_(encoding),
      decoder_(encoding, code_pages),
      kind_(kind),
      read_facts_(read_facts),
      each_(std::move(each)),
      plain_([this](Reading&& reading, bool more) { FromPlain(std::move(reading), more); },
             read_facts) {}

void ReportStream::FromPlain(Reading&& reading, bool another_follows) {
  // While the text may be quoted, which reading counts is not known yet.
  if (unquoted_) {
    plain_held_.push_back({std::move(reading), another_follows});
  } else {
    Deliver(std::move(reading), another_follows);
  }
}

void ReportStream::FromQuoted(Reading&& reading, bool another_follows) {
  if (quotes_.Decided()) return Deliver(std::move(reading), another_follows);
  unquoted_held_.push_back({std::move(reading), another_follows});
}

void ReportStream::Deliver(Reading&& reading, bool another_follows) {
  reading.read_as = encoding_;
  if (unquoted_) reading.verdict.quote_prefix = quotes_.Prefix();
  if (encoding_.reason == CodePageReason::kNulBytes && reading.verdict.is_report) {
    reading.verdict.notes.Add(ReadNote::kUtf16WithoutMark);
  }
  if (!reading.verdict.is_report) reading.verdict.kind = kind_;
  const size_t number = ++delivered_;
  each_(std::move(reading), {number, another_follows || number > 1});
}

void ReportStream::DeliverAll(std::vector<Held>& held) {
  for (Held& one : held) Deliver(std::move(one.reading), one.another_follows);
  held.clear();
}

void ReportStream::Line(char* line, size_t size) {
  // Most texts: read as they stand, decided at their first title.
  if (quotes_.Decided() && !unquoted_) return plain_.OnLine(line, size);
  QuotedLine(line, size);
}

void ReportStream::QuotedLine(char* line, size_t size) {
  const std::string_view text(line, size);
  // The quoted reading takes its copy before the other may change the line.
  switch (quotes_.Take(text)) {
    case QuoteStripper::kQuoteStarts:
      unquoted_ = std::make_unique<ReportPipeline>(
          [this](Reading&& reading, bool more) { FromQuoted(std::move(reading), more); },
          read_facts_);
      for (size_t i = 0; i < quotes_.BlankLinesBefore(); ++i) {
        char blank = 0;
        unquoted_->OnLine(&blank, 0);
      }
      unquoted_->AddLinesAround(quotes_.LinesBefore());
      lines_around_ += quotes_.LinesBefore();
      [[fallthrough]];
    case QuoteStripper::kQuoted:
      unquoted_->OnLine(quotes_.Line().data(), quotes_.Line().size());
      break;
    case QuoteStripper::kAround:
      unquoted_->AddLinesAround(1);
      ++lines_around_;
      break;
    case QuoteStripper::kNotQuoted:
      break;
  }
  if (quotes_.Decided()) return;  // read as quoted
  plain_.OnLine(line, size);
  DecideByTitles();
}

void ReportStream::DecideByTitles() {
  if (plain_.FoundReportTitle()) return ReadPlain();
  if (unquoted_ && unquoted_->FoundReportTitle()) ReadQuoted();
}

// The text read as it stands counts: its reports, in order, and from here
// on they go out as they end.
void ReportStream::ReadPlain() {
  quotes_.DecidePlain();
  unquoted_.reset();
  unquoted_held_.clear();
  DeliverAll(plain_held_);
}

// The quoted lines count: the lines around them are no report's.
void ReportStream::ReadQuoted() {
  quotes_.DecideQuoted();
  plain_held_.clear();
  DeliverAll(unquoted_held_);
}

bool ReportStream::Text(std::string& text) {
  had_text_ = true;
  // False once a NUL has ended the text.
  return splitter_.Feed(text.data(), text.size(),
                        [this](char* line, size_t size) { Line(line, size); });
}

size_t ReportStream::Finish() {
  decoder_.Finish(*this);
  // A last line without a line end is cut, unless it is blank.
  bool unended = false;
  splitter_.Finish([&](char* line, size_t size) {
    unended = !IsBlank(std::string_view(line, size));
    Line(line, size);
  });
  if (!unquoted_) {
    plain_.Finish(unended);
    DeliverAll(plain_held_);
    return delivered_;
  }
  if (quotes_.Decided()) {
    unquoted_->Finish(unended);
    return delivered_;
  }
  // Neither reading has a title: the quoted one counts when every line
  // with text was quoted, or when only it holds a report.
  plain_.Finish(unended);
  unquoted_->Finish(unended);
  const bool all_quoted = lines_around_ == 0;
  const bool only_quoted_is_report = unquoted_held_.front().reading.verdict.is_report &&
                                     !plain_held_.front().reading.verdict.is_report;
  if (all_quoted || only_quoted_is_report) {
    ReadQuoted();
  } else {
    ReadPlain();
  }
  return delivered_;
}

}  // namespace quelmora
