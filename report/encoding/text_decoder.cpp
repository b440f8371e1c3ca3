#include "report/encoding/text_decoder.h"

#include <cstring>

#include "report/base/memory_settings.h"

#include "report/encoding/text_convert.h"
#include "report/text_scan/utf8.h"

namespace quelmora {

namespace {

bool IsLineEndByte(char c) {
  return c == '\r' || c == '\n';
}

}  // namespace

TextDecoder::TextDecoder(TextEncoding encoding, CodePageDecoder& code_pages)
    : encoding_(encoding), code_pages_(code_pages) {
  // Room for a piece as most texts decode it, taken once: a piece that
  // grew its buffer a doubling at a time would leave each smaller one
  // behind. Only what is written is touched.
  text_.reserve(kDecodeBytes + kDecodeBytes / 4);
}

TextEncoding ChooseEncoding(std::string_view bytes, CodePageChoice choice) {
  if (const Encoding marked = EncodingOfMark(bytes); marked != Encoding::kAnsi) {
    return {marked, 0, CodePageReason::kByteOrderMark};
  }
  if (choice.kind == CodePageChoice::Kind::kAuto) {
    const Encoding unmarked = EncodingOfUnmarkedUtf16(bytes.substr(0, kReportPieceBytes));
    if (unmarked != Encoding::kAnsi) return {unmarked, 0, CodePageReason::kNulBytes};
  }
  // In every ANSI code page a zero byte is NUL and never part of a
  // multi-byte character, so the code page is chosen by the text alone.
  const ChosenCodePage chosen = ChooseCodePage(bytes.substr(0, bytes.find('\0')), choice);
  return {Encoding::kAnsi, chosen.code_page, chosen.reason};
}

bool TextDecoder::EndsCharacter(char byte) const {
  // Code pages where a byte below 0x30 always ends a character (the
  // system's is one of them); for any other a line end, after which even a
  // stateful code page starts afresh.
  const CodePageRow* row = FindCodePage(encoding_.code_page);
  const bool below_0x30 = encoding_.encoding == Encoding::kUtf8 || encoding_.code_page == 0 ||
                          (row != nullptr && row->cut_below_0x30);
  return below_0x30 ? static_cast<unsigned char>(byte) < 0x30 : IsLineEndByte(byte);
}

size_t TextDecoder::LastCut(std::string_view bytes) const {
  size_t cut = bytes.size();
  while (cut > 0 && !EndsCharacter(bytes[cut - 1])) --cut;
  return cut;
}

bool TextDecoder::HandOn(std::string& text, TextSink& sink) {
  if (!text.empty() && !sink.Text(text)) ended_ = true;
  return !ended_;
}

bool TextDecoder::HandOnToNul(std::string& text, TextSink& sink) {
  if (const size_t nul = text.find('\0'); nul != std::string::npos) {
    text.resize(nul);
    HandOn(text, sink);
    ended_ = true;
    return false;
  }
  return HandOn(text, sink);
}

bool TextDecoder::DecodeWhole(std::string_view bytes, TextSink& sink) {
  text_.clear();
  if (encoding_.encoding == Encoding::kUtf8) {
    AppendValidatedUtf8(bytes, text_);
  } else if (encoding_.code_page != 0) {
    code_pages_.Decode(bytes, encoding_.code_page, text_);
  } else {
    DecodeAnsi(bytes, text_);
  }
  return HandOn(text_, sink);
}

bool TextDecoder::FeedUtf16(std::string_view bytes, TextSink& sink) {
  const bool big_endian = encoding_.encoding == Encoding::kUtf16Be;
  units_.clear();
  if (unit_held_) {
    units_.push_back(held_unit_);
    unit_held_ = false;
  }
  if (!carry_.empty() && !bytes.empty()) {
    // An odd byte at the end of the last piece and the first of this one.
    const std::string pair = carry_ + bytes[0];
    carry_.clear();
    bytes.remove_prefix(1);
    AppendUnitsOfUtf16(pair, big_endian, units_);
  }
  if (bytes.size() % 2 != 0) {
    carry_.assign(1, bytes.back());
    bytes.remove_suffix(1);
  }
  AppendUnitsOfUtf16(bytes, big_endian, units_);
  // A surrogate pair that two pieces share is kept whole.
  if (!units_.empty() && IsHighSurrogate(units_.back())) {
    held_unit_ = units_.back();
    unit_held_ = true;
    units_.pop_back();
  }
  text_.clear();
  AppendWtf8(units_, text_);
  return HandOnToNul(text_, sink);
}

bool TextDecoder::FeedBytes(std::string_view bytes, TextSink& sink) {
  // In every code page a zero byte is NUL and never part of a longer
  // character: the text ends there.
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
      if (!DecodeWhole(carry_, sink)) return false;
      carry_.clear();
    }
    if (!DecodeWhole(bytes.substr(start, cut - start), sink)) return false;
    carry_.assign(bytes.substr(cut));
  }
  if (last) {
    if (!carry_.empty()) DecodeWhole(carry_, sink);
    carry_.clear();
    ended_ = true;
  }
  return !ended_;
}

bool TextDecoder::Feed(std::string_view bytes, TextSink& sink) {
  if (ended_) return false;
  for (size_t from = 0; from < bytes.size(); from += kDecodeBytes) {
    const std::string_view part = bytes.substr(from, kDecodeBytes);
    if (!(IsUtf16() ? FeedUtf16(part, sink) : FeedBytes(part, sink))) return false;
  }
  return !ended_;
}

void TextDecoder::Finish(TextSink& sink) {
  if (!ended_) {
    if (IsUtf16() && unit_held_) {
      text_.clear();
      AppendWtf8(std::u16string_view(&held_unit_, 1), text_);
      HandOn(text_, sink);
    } else if (!carry_.empty() && !IsUtf16()) {
      DecodeWhole(carry_, sink);
    }
  }
  unit_held_ = false;
  carry_.clear();
}

}  // namespace quelmora
