#include "report/report_stream.h"

#include <cstring>

#include "report/base/text.h"
#include "report/encoding/text_convert.h"

namespace quelmora {

namespace {

bool IsLineEndByte(char c) {
  return c == '\r' || c == '\n';
}

}  // namespace

TextEncoding ChooseEncoding(std::string_view bytes, CodePageChoice choice) {
  const ByteOrderMark mark = DetectByteOrderMark(bytes);
  if (mark.encoding != Encoding::kAnsi) {
    return {mark.encoding, 0, CodePageReason::kByteOrderMark};
  }
  // In every ANSI code page a zero byte is NUL and never part of a
  // multi-byte character, so the code page is chosen by the text alone.
  const ChosenCodePage chosen = ChooseCodePage(bytes.substr(0, bytes.find('\0')), choice);
  return {Encoding::kAnsi, chosen.code_page, chosen.reason};
}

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
  if (text.empty() || ended_) return !ended_;
  // A NUL first is no text.
  if (!had_text_ && text[0] != 0) had_text_ = true;
  const bool more = splitter_.Feed(text.data(), text.size(),
                                   [this](char16_t* line, size_t size) { Line(line, size); });
  if (!more) ended_ = true;
  return more;
}

bool ReportStream::EndsCharacter(char byte) const {
  // Code pages where a byte below 0x30 always ends a character (their
  // trail bytes are 0x40 or more); for any other a line end, after which
  // even a stateful code page starts afresh.
  const std::uint32_t page = encoding_.code_page;
  const bool below_0x30 = encoding_.encoding == Encoding::kUtf8 || page == 0 ||
                          page == kUtf8CodePage || page == 874 || page == 932 || page == 936 ||
                          page == 949 || page == 950 || (page >= 1250 && page <= 1258);
  return below_0x30 ? static_cast<unsigned char>(byte) < 0x30 : IsLineEndByte(byte);
}

size_t ReportStream::LastCut(std::string_view bytes) const {
  size_t cut = bytes.size();
  while (cut > 0 && !EndsCharacter(bytes[cut - 1])) --cut;
  return cut;
}

bool ReportStream::DecodeWhole(std::string_view bytes, std::u16string& units) {
  // No byte makes more than one unit. Room for a little more than the
  // first piece keeps a later, slightly longer one from moving the units.
  if (units.capacity() < bytes.size()) units.reserve(bytes.size() + bytes.size() / 4);
  switch (encoding_.encoding) {
    case Encoding::kUtf8:
      DecodeUtf8(bytes, units);
      break;
    case Encoding::kAnsi:
      if (encoding_.code_page != 0) {
        decoder_.Decode(bytes, encoding_.code_page, units);
      } else {
        DecodeAnsi(bytes, units);
      }
      break;
    case Encoding::kUtf16Le:
    case Encoding::kUtf16Be:
      return true;  // decoded unit by unit in Feed
  }
  return Text(units);
}

bool ReportStream::Feed(std::string_view bytes) {
  if (ended_) return false;
  if (encoding_.encoding == Encoding::kUtf16Le || encoding_.encoding == Encoding::kUtf16Be) {
    const bool big_endian = encoding_.encoding == Encoding::kUtf16Be;
    if (!carry_.empty() && !bytes.empty()) {
      // An odd byte at the end of the last piece and the first of this one.
      const std::string pair = carry_ + bytes[0];
      carry_.clear();
      bytes.remove_prefix(1);
      DecodeUtf16(pair, big_endian, units_);
      if (!Text(units_)) return false;
    }
    if (bytes.size() % 2 != 0) {
      carry_.assign(1, bytes.back());
      bytes.remove_suffix(1);
    }
    DecodeUtf16(bytes, big_endian, units_);
    return Text(units_);
  }
  // Bytes: the text ends at the first NUL, and a piece is decoded up to
  // where a character surely ends (LastCut); the rest waits for the next.
  const void* nul = std::memchr(bytes.data(), 0, bytes.size());
  const bool last = nul != nullptr;
  if (last) bytes = bytes.substr(0, static_cast<const char*>(nul) - bytes.data());
  const size_t cut = LastCut(bytes);
  if (cut == 0) {
    carry_.append(bytes);
  } else {
    size_t start = 0;
    if (!carry_.empty()) {
      // What waited, and this piece up to its first place to cut.
      while (!EndsCharacter(bytes[start])) ++start;
      ++start;
      carry_.append(bytes.substr(0, start));
      if (!DecodeWhole(carry_, carry_units_)) return false;
      carry_.clear();
    }
    if (!DecodeWhole(bytes.substr(start, cut - start), units_)) return false;
    carry_.assign(bytes.substr(cut));
  }
  if (last) {
    if (!carry_.empty()) DecodeWhole(carry_, carry_units_);
    carry_.clear();
    ended_ = true;
    return false;
  }
  return true;
}

std::vector<ReportResult> ReportStream::Finish() {
  if (!ended_ && !carry_.empty()) {
    // UTF-16: a last odd byte is dropped. Bytes: the last line, unended.
    if (encoding_.encoding != Encoding::kUtf16Le && encoding_.encoding != Encoding::kUtf16Be) {
      DecodeWhole(carry_, carry_units_);
    }
  }
  carry_.clear();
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
