#include "tools/json_writer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "report/base/text.h"
#include "report/text_scan/text_scan.h"

namespace quelmora {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// The most bytes one input byte becomes: a control's "\u00XX".
constexpr size_t kMostPerByte = 6;
// A long string is escaped a piece at a time, so that its room stays small.
constexpr size_t kPieceBytes = 2048;

// ED A0..BF and a continuation byte at `text[i]`: a lone surrogate kept
// from a UTF-16 report, which JSON cannot carry. (Else ED leads an
// ordinary character of U+D000 to U+D7FF.)
bool IsKeptSurrogate(std::string_view text, size_t i) {
  return i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0xA0 &&
         static_cast<unsigned char>(text[i + 1]) <= 0xBF &&
         (static_cast<unsigned char>(text[i + 2]) & 0xC0) == 0x80;
}

// Escapes text[from, end) into `to`, which has room for kMostPerByte bytes
// for each; returns the bytes written. A kept surrogate that the piece cuts
// is taken whole: `end` moves past it.
size_t Escape(std::string_view text, size_t from, size_t& end, char* to) {
  char* const start = to;
  size_t i = from;
  while (i < end) {
    const size_t run = TextScan::CopyJsonPlain(text.data() + i, end - i, to);
    to += run;
    i += run;
    if (i == end) break;
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == 0xED) {
      if (IsKeptSurrogate(text, i)) {
        std::memcpy(to, "\xEF\xBF\xBD", 3);
        to += 3;
        i += 3;
        if (i > end) end = i;
      } else {
        *to++ = text[i++];
      }
    } else if (byte == '"' || byte == '\\') {
      *to++ = '\\';
      *to++ = text[i++];
    } else {
      std::memcpy(to, "\\u00", 4);
      to[4] = kHexDigits[byte >> 4];
      to[5] = kHexDigits[byte & 0xF];
      to += 6;
      ++i;
    }
  }
  return static_cast<size_t>(to - start);
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  char buffer[kMostPerByte * kPieceBytes + 3];
  out.push_back('"');
  for (size_t from = 0; from < text.size();) {
    size_t end = std::min(text.size(), from + kPieceBytes);
    out.append(buffer, Escape(text, from, end, buffer));
    from = end;
  }
  out.push_back('"');
}

void AppendJsonKeyText(std::string& out, std::string_view key) {
  AppendJsonString(out, key);
  out.push_back(':');
}

void JsonWriter::Grow(size_t bytes) {
  // Twice as large, or as large as asked, but never larger than what is
  // drained and one piece's room: filled afresh once.
  const size_t needed = used_ + bytes;
  const size_t most = std::max(needed, kOutputDrainBytes + kMostPerByte * kPieceBytes + 64);
  out_.resize(std::min(std::max({2 * out_.size(), needed, size_t{256}}), most));
}

void JsonWriter::PutString(std::string_view text) {
  if (text.size() <= kPieceBytes) {
    // Most strings: room for all of them at once, and one run copied.
    char* to = Room(kMostPerByte * text.size() + 5);
    *to++ = '"';
    size_t end = text.size();
    const size_t run = TextScan::CopyJsonPlain(text.data(), end, to);
    const size_t written = run == end ? run : run + Escape(text, run, end, to + run);
    to[written] = '"';
    used_ += written + 2;
    return;
  }
  Put('"');
  for (size_t from = 0; from < text.size();) {
    size_t end = std::min(text.size(), from + kPieceBytes);
    // Room for the piece, and for a kept surrogate it cuts.
    char* to = Room(kMostPerByte * (end - from) + 3);
    used_ += Escape(text, from, end, to);
    from = end;
    if (from < text.size()) AfterValue();
  }
  Put('"');
}

void JsonWriter::Drain() {
  if (!drain_) return;
  (*drain_)(std::string_view(out_.data(), used_));
  used_ = 0;
}

void JsonWriter::EndLine() {
  Put('\n');
  Drain();
}

void JsonWriter::Open(char bracket) {
  BeforeValue();
  if (depth_ == 64) throw std::length_error("JSON nested too deep");
  Put(bracket);
  has_member_ <<= 1;
  ++depth_;
}

void JsonWriter::Close(char bracket) {
  Put(bracket);
  has_member_ >>= 1;
  --depth_;
  AfterValue();
}

void JsonWriter::Key(std::string_view key) {
  BeforeValue();
  PutString(key);
  Put(':');
  after_key_ = true;
}

void JsonWriter::StringsSplitAt(std::string_view text, char separator) {
  BeforeValue();
  if (text.size() > kPieceBytes) {
    // A long one a piece at a time, as any long string.
    Put('[');
    for (size_t at; (at = text.find(separator)) != std::string_view::npos;
         text.remove_prefix(at + 1)) {
      PutString(text.substr(0, at));
      Put(',');
    }
    PutString(text);
    Put(']');
    AfterValue();
    return;
  }
  // Most: the whole text escaped at once, as one string, far enough along
  // the room; then moved to its place a run at a time, each separator (a
  // character JSON takes as it is, which no escape writes) opened out into
  // the end of one string and the start of the next. What is moved never
  // catches up with what is still to move: each separator adds two bytes,
  // and the text is placed two bytes a byte along.
  const size_t slack = 2 * text.size();
  char* const to = Room(kMostPerByte * text.size() + slack + 4);
  char* const escaped = to + 2 + slack;
  size_t end = text.size();
  const size_t run = TextScan::CopyJsonPlain(text.data(), end, escaped);
  const size_t size = run == end ? run : run + Escape(text, run, end, escaped + run);
  to[0] = '[';
  to[1] = '"';
  char* into = to + 2;
  const char* from = escaped;
  const char* const stop = escaped + size;
  for (const void* found;
       (found = std::memchr(from, separator, static_cast<size_t>(stop - from)));) {
    const char* const at = static_cast<const char*>(found);
    std::memmove(into, from, static_cast<size_t>(at - from));
    into += at - from;
    std::memcpy(into, "\",\"", 3);
    into += 3;
    from = at + 1;
  }
  std::memmove(into, from, static_cast<size_t>(stop - from));
  into += stop - from;
  into[0] = '"';
  into[1] = ']';
  used_ += static_cast<size_t>(into + 2 - to);
  AfterValue();
}

void JsonWriter::Number(std::uint64_t number) {
  BeforeValue();
  char digits[20];
  const char* start = DigitsEndingAt(digits + sizeof digits, number);
  Put(std::string_view(start, static_cast<size_t>(digits + sizeof digits - start)));
}

void JsonWriter::Decimal(std::string_view number) {
  BeforeValue();
  Put(number);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  Put(value ? "true" : "false");
}

}  // namespace quelmora
