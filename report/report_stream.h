// One file's text read as its bytes come, in one pass: decoded a piece at
// a time, split into lines, and each line handed to the reports it holds
// (report_pipeline.h), each report handed on as soon as it has ended. No
// piece, decoded text or line is kept longer than it takes to read it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/encoding/code_page.h"
#include "report/encoding/decode.h"
#include "report/encoding/text_decoder.h"
#include "report/input/file_look.h"
#include "report/lines/line_splitter.h"
#include "report/lines/quote_prefix.h"
#include "report/meaning/report_pipeline.h"
#include "report/model/reading.h"

namespace quelmora {

// Which report of a text a reading is: its number from 1, and whether the
// text holds several (known when another follows it, or for any but the
// first).
struct ReportPlace {
  size_t number = 1;
  bool several = false;
};

class ReportStream : private TextSink {
 public:
  using Each = std::function<void(Reading&&, ReportPlace)>;
  // `code_pages` keeps what a code page needs from one report to the next;
  // `kind` is what the file's first bytes look like; `read_facts` the
  // sections whose facts' bodies are read. `each` gets every report as it
  // ends, in text order.
  ReportStream(TextEncoding encoding, CodePageDecoder& code_pages, FileKind kind,
               FactSectionSet read_facts, Each each);

  // The text's bytes that follow those fed before, the mark left out.
  // False once the text has ended (its first NUL): feed no more.
  bool Feed(std::string_view bytes) { return decoder_.Feed(bytes, *this); }
  // The text's last report, at least one in all; how many there were.
  size_t Finish();
  // False when no character came before the end: an empty file, a mark
  // alone, or a NUL first.
  bool HadText() const { return had_text_; }

 private:
  // Decoded text, which may end inside a line.
  bool Text(std::string& text) override;
  void Line(char* line, size_t size);
  // A line while the text may be quoted, or once it is read as quoted.
  void QuotedLine(char* line, size_t size);
  // A report of the text as read, and of the text without its quote marks.
  void FromPlain(Reading&& reading, bool another_follows);
  void FromQuoted(Reading&& reading, bool another_follows);
  void Deliver(Reading&& reading, bool another_follows);
  struct Held {
    Reading reading;
    bool another_follows;
  };
  void DeliverAll(std::vector<Held>& held);
  // Whether the text is read as quoted, once a report's first title came
  // in one of the two readings: the one that has it.
  void DecideByTitles();
  void ReadPlain();
  void ReadQuoted();

  TextEncoding encoding_;
  TextDecoder decoder_;
  FileKind kind_;
  FactSectionSet read_facts_;
  Each each_;
  LineSplitter splitter_;
  ReportPipeline plain_;
  // The quoted lines without their marks, from the first one on. Until it
  // is decided which reading counts, the reports of both wait.
  QuoteStripper quotes_;
  std::unique_ptr<ReportPipeline> unquoted_;
  std::vector<Held> plain_held_;
  std::vector<Held> unquoted_held_;
  size_t lines_around_ = 0;  // lines with text that the quoted reading leaves out
  bool had_text_ = false;
  size_t delivered_ = 0;
};

}  // namespace quelmora
