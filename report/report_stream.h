// One file's text read as its bytes come, in one pass: decoded a piece at
// a time, split into lines, and each line handed to the reports it holds
// (report_pipeline.h). No piece, decoded text or line is kept longer than
// it takes to read it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "report/encoding/code_page.h"
#include "report/encoding/decode.h"
#include "report/input/file_look.h"
#include "report/encoding/text_decoder.h"
#include "report/meaning/interpret.h"
#include "report/lines/line_splitter.h"
#include "report/lines/quote_prefix.h"
#include "report/meaning/report_pipeline.h"

namespace quelmora {

class ReportStream : private TextSink {
 public:
  // `code_pages` keeps what a code page needs from one report to the next;
  // `kind` is what the file's first bytes look like.
  ReportStream(TextEncoding encoding, CodePageDecoder& code_pages, FileKind kind = {})
      : encoding_(encoding), decoder_(encoding, code_pages), kind_(kind) {}

  // The text's bytes that follow those fed before, the mark left out.
  // False once the text has ended (its first NUL): feed no more.
  bool Feed(std::string_view bytes) { return decoder_.Feed(bytes, *this); }
  // The reports of the text, at least one: each with its version, five
  // lists, facts and verdict.
  std::vector<ReportResult> Finish();
  // False when no character came before the end: an empty file, a mark
  // alone, or a NUL first.
  bool HadText() const { return had_text_; }

 private:
  // Decoded text, which may end inside a line.
  bool Text(std::u16string& text) override;
  void Line(char16_t* line, size_t size);

  TextEncoding encoding_;
  TextDecoder decoder_;
  FileKind kind_;
  LineSplitter splitter_;
  ReportPipeline pipeline_;
  // The same lines without the quote mark before each, while every line
  // with text has it.
  QuoteStripper quotes_;
  std::unique_ptr<ReportPipeline> unquoted_;
  bool had_text_ = false;
};

}  // namespace quelmora
