#include "tools/json_writer.h"

#include "report/text_scan/text_scan.h"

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
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    // Most of a report needs no escape: a run of it is found first and
    // then copied in one piece.
    const size_t run = TextScan::FindJsonSpecial(text.data() + i, n - i);
    out.append(text.data() + i, run);
    i += run;
    if (i == n) break;
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == 0xED) {
      // ED A0..BF and a continuation byte: a lone surrogate kept from a
      // UTF-16 report, which JSON cannot carry. Else an ordinary
      // character of U+D000 to U+D7FF.
      const bool surrogate = i + 2 < n && static_cast<unsigned char>(text[i + 1]) >= 0xA0 &&
                             static_cast<unsigned char>(text[i + 1]) <= 0xBF &&
                             (static_cast<unsigned char>(text[i + 2]) & 0xC0) == 0x80;
      if (surrogate) {
        out.append("\xEF\xBF\xBD");
        i += 3;
      } else {
        out.push_back(text[i++]);
      }
    } else if (byte == '"' || byte == '\\') {
      out.push_back('\\');
      out.push_back(text[i++]);
    } else {
      AppendEscapedControl(out, byte);
      ++i;
    }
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

void JsonWriter::String(std::string_view text) {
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
