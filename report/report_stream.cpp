#include "report/report_stream.h"

#include <cstring>

#include "report/text_convert.h"

namespace quelmora {

namespace {

bool IsLineEndByte(char c) {
  return c == '\r' || c == '\n';
}

}  // namespace

TextEncoding ChooseEncoding(std::string_view bytes, CodePageChoice choice) {
  const ByteOrderMark mark = DetectByteOrderMark(bytes);
  if (mark.encoding != Encoding::kAnsi) return {mark.encoding, 0};
  // In every ANSI code page a zero byte is NUL and never part of a
  // multi-byte character, so the code page is chosen by the text alone.
  return {Encoding::kAnsi, ChooseCodePage(bytes.substr(0, bytes.find('\0')), choice)};
}

bool ReportStream::Text(std::u16string_view text) {
  if (text.empty() || ended_) return !ended_;
  // A NUL first is no text.
  if (!had_text_ && text[0] != 0) had_text_ = true;
  const bool more = splitter_.Feed(text, [this](std::u16string_view line) {
    interpreter_.OnLine(line);
    facts_.OnLine(line);
  });
  if (!more) ended_ = true;
  return more;
}

bool ReportStream::DecodeWhole(std::string_view bytes) {
  switch (encoding_.encoding) {
    case Encoding::kUtf8:
      DecodeUtf8(bytes, units_);
      break;
    case Encoding::kAnsi:
      if (encoding_.code_page != 0) {
        decoder_.Decode(bytes, encoding_.code_page, units_);
      } else {
        DecodeAnsi(bytes, units_);
      }
      break;
    case Encoding::kUtf16Le:
    case Encoding::kUtf16Be:
      return true;  // decoded unit by unit in Feed
  }
  return Text(units_);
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
  // Bytes: the text ends at the first NUL, and pieces are decoded whole up
  // to a line end, which is never inside a character of any code page a
  // report is written in (UTF-8's continuations and the trail bytes of the
  // double-byte code pages are all 0x40 or more).
  const void* nul = std::memchr(bytes.data(), 0, bytes.size());
  const bool last = nul != nullptr;
  if (last) bytes = bytes.substr(0, static_cast<const char*>(nul) - bytes.data());
  size_t first_end = 0;
  while (first_end < bytes.size() && !IsLineEndByte(bytes[first_end])) ++first_end;
  if (first_end == bytes.size()) {
    carry_.append(bytes);
  } else {
    size_t last_end = bytes.size();
    while (!IsLineEndByte(bytes[last_end - 1])) --last_end;
    if (!carry_.empty()) {
      carry_.append(bytes.substr(0, first_end + 1));
      if (!DecodeWhole(carry_)) return false;
      carry_.clear();
      bytes.remove_prefix(first_end + 1);
      last_end -= first_end + 1;
    }
    if (!DecodeWhole(bytes.substr(0, last_end))) return false;
    carry_.assign(bytes.substr(last_end));
  }
  if (last) {
    if (!carry_.empty()) DecodeWhole(carry_);
    carry_.clear();
    ended_ = true;
    return false;
  }
  return true;
}

ReportResult ReportStream::Finish() {
  if (!ended_ && !carry_.empty()) {
    // UTF-16: a last odd byte is dropped. Bytes: the last line, unended.
    if (encoding_.encoding != Encoding::kUtf16Le && encoding_.encoding != Encoding::kUtf16Be) {
      DecodeWhole(carry_);
    }
  }
  carry_.clear();
  const auto on_line = [this](std::u16string_view line) {
    interpreter_.OnLine(line);
    facts_.OnLine(line);
  };
  splitter_.Finish(on_line);
  ReportResult result;
  interpreter_.Finish(result);
  result.facts = facts_.Finish();
  return result;
}

}  // namespace quelmora
