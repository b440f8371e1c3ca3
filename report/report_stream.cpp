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
  reading.verdict.quote_prefix = quotes_.Prefix();
  unquoted_held_.push_back({std::move(reading), another_follows});
}

void ReportStream::Deliver(Reading&& reading, bool another_follows) {
  reading.read_as = encoding_;
  if (!reading.verdict.is_report) reading.verdict.kind = kind_;
  const size_t number = ++delivered_;
  each_(std::move(reading), {number, another_follows || number > 1});
}

void ReportStream::DeliverAll(std::vector<Held>& held) {
  for (Held& one : held) Deliver(std::move(one.reading), one.another_follows);
  held.clear();
}

void ReportStream::Line(char* line, size_t size) {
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
      [[fallthrough]];
    case QuoteStripper::kQuoted:
      unquoted_->OnLine(quotes_.Line().data(), quotes_.Line().size());
      break;
    case QuoteStripper::kQuoteEnds:
      // The text is not quoted after all: the reports read as it stands
      // count, in order, and from here on go out as they end.
      unquoted_.reset();
      unquoted_held_.clear();
      DeliverAll(plain_held_);
      break;
    case QuoteStripper::kNotQuoted:
      break;
  }
  plain_.OnLine(line, size);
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
  if (unquoted_) {
    unquoted_->Finish(unended);
    unquoted_.reset();
    DeliverAll(unquoted_held_);
    plain_held_.clear();
  } else {
    plain_.Finish(unended);
    DeliverAll(plain_held_);
  }
  return delivered_;
}

}  // namespace quelmora
