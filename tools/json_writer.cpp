#include "tools/json_writer.h"

#include "report/text_scan/text_scan.h"
#include "report/text_scan/utf8.h"

namespace quelmora {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendEscapedControl(std::string& out, unsigned byte) {
  out.append("\\u00");
  out.push_back(kHexDigits[byte >> 4]);
  out.push_back(kHexDigits[byte & 0xF]);
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  out.push_back('"');
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (byte < 0x20) {
      AppendEscapedControl(out, byte);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

void AppendJsonString(std::string& out, std::u16string_view text) {
  out.push_back('"');
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    // Most of a report is plain ASCII: a run of it is found first and then
    // copied in one piece.
    const size_t run = TextScan::FindJsonSpecial(text.data() + i, n - i);
    if (run > 0) {
      const size_t start = out.size();
      out.resize(start + run);
      TextScan::NarrowAscii(text.data() + i, run, out.data() + start);
      i += run;
    }
    if (i == n) break;
    if (text[i] < 0x80) {
      const char c = static_cast<char>(text[i++]);
      if (c == '"' || c == '\\') {
        out.push_back('\\');
        out.push_back(c);
      } else {
        AppendEscapedControl(out, static_cast<unsigned char>(c));
      }
      continue;
    }
    const char32_t c = TakeCodePoint(text, i);
    ++i;
    AppendUtf8(out, IsSurrogate(c) ? kReplacementCharacter : c);
  }
  out.push_back('"');
}

void JsonWriter::BeforeValue() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!has_member_.empty()) {
    if (has_member_.back()) out_.push_back(',');
    has_member_.back() = true;
  }
}

void JsonWriter::Open(char bracket) {
  BeforeValue();
  out_.push_back(bracket);
  has_member_.push_back(false);
}

void JsonWriter::Close(char bracket) {
  out_.push_back(bracket);
  has_member_.pop_back();
  AfterValue();
}

void JsonWriter::Key(std::string_view key) {
  BeforeValue();
  AppendJsonString(out_, key);
  out_.push_back(':');
  after_key_ = true;
}

void JsonWriter::Key(std::u16string_view key) {
  BeforeValue();
  AppendJsonString(out_, key);
  out_.push_back(':');
  after_key_ = true;
}

void JsonWriter::String(std::string_view text) {
  BeforeValue();
  AppendJsonString(out_, text);
  AfterValue();
}

void JsonWriter::String(std::u16string_view text) {
  BeforeValue();
  AppendJsonString(out_, text);
  AfterValue();
}

void JsonWriter::Number(std::uint64_t number) {
  BeforeValue();
  out_.append(std::to_string(number));
}

void JsonWriter::Decimal(std::string_view number) {
  BeforeValue();
  out_.append(number);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_.append(value ? "true" : "false");
}

}  // namespace quelmora
