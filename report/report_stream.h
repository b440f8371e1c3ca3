// One file's text read as its bytes come, in one pass: decoded a piece at
// a time, split into lines, and each line handed to the reports it holds
// (report_pipeline.h). No piece, decoded text or line is kept longer than
// it takes to read it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "report/encoding/code_page.h"
#include "report/encoding/decode.h"
#include "report/encoding/file_look.h"
#include "report/meaning/interpret.h"
#include "report/lines/line_splitter.h"
#include "report/lines/quote_prefix.h"
#include "report/meaning/report_pipeline.h"

namespace quelmora {

// The encoding of `bytes` (from their start): the mark's, or for bytes
// without one the code page `choice` reads them in, which for
// CodePageChoice::Auto() looks at all of them.
TextEncoding ChooseEncoding(std::string_view bytes, CodePageChoice choice);

class ReportStream {
 public:
  // `decoder` keeps what a code page needs from one report to the next;
  // `kind` is what the file's first bytes look like.
  ReportStream(TextEncoding encoding, CodePageDecoder& decoder, FileKind kind = {})
      : encoding_(encoding), decoder_(decoder), kind_(kind) {}

  // The text's bytes that follow those fed before, the mark left out.
  // False once the text has ended (its first NUL): feed no more.
  bool Feed(std::string_view bytes);
  // The reports of the text, at least one: each with its version, five
  // lists, facts and verdict.
  std::vector<ReportResult> Finish();
  // False when no character came before the end: an empty file, a mark
  // alone, or a NUL first.
  bool HadText() const { return had_text_; }

 private:
  // Decoded text, which may end inside a line.
  bool Text(std::u16string& text);
  // Bytes that end where a character ends: at a byte below 0x30, which is
  // never part of a longer character in the code pages a report is read
  // in, or for others at a line end (their text ends at its first NUL).
  // The units of a carried character are kept apart from a piece's, so
  // that the piece's buffer keeps its length and is not filled afresh.
  bool DecodeWhole(std::string_view bytes, std::u16string& units);
  // Whether a piece may end after this byte; the last such place.
  bool EndsCharacter(char byte) const;
  size_t LastCut(std::string_view bytes) const;
  void Line(char16_t* line, size_t size);

  TextEncoding encoding_;
  CodePageDecoder& decoder_;
  FileKind kind_;
  std::string carry_;  // bytes of a character not yet ended, or an odd byte
  std::u16string units_;
  std::u16string carry_units_;
  LineSplitter splitter_;
  ReportPipeline pipeline_;
  // The same lines without the quote mark before each, while every line
  // with text has it.
  QuoteStripper quotes_;
  std::unique_ptr<ReportPipeline> unquoted_;
  bool had_text_ = false;
  bool ended_ = false;
};

}  // namespace quelmora
