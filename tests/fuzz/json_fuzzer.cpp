// libFuzzer entry for report-dump's JSON Lines: any bytes read as a report,
// the first few taken as the file's name as well, formatted as a JSON line.
// Aborts unless the line is one valid JSON object, ended by LF alone, whose
// strings read back exactly as the name, the version and the five lists'
// lines in UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "report/load_report.h"
#include "report/text_convert.h"
#include "tools/json_format.h"

namespace {

[[noreturn]] void Fail(const char* broken_rule) {
  std::fprintf(stderr, "json_fuzzer: %s\n", broken_rule);
  std::abort();
}

void Check(bool condition, const char* broken_rule) {
  if (!condition) Fail(broken_rule);
}

// A reader of exactly the JSON the writer may produce: one object whose
// values are strings or arrays of strings. Anything else fails the check.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  std::vector<std::pair<std::string, std::vector<std::string>>> Object() {
    std::vector<std::pair<std::string, std::vector<std::string>>> members;
    Expect('{');
    do {
      std::string key = String();
      Expect(':');
      std::vector<std::string> values;
      if (Peek() == '[') {
        Expect('[');
        if (Peek() != ']') {
          do values.push_back(String());
          while (Take(','));
        }
        Expect(']');
      } else {
        values.push_back(String());
      }
      members.emplace_back(std::move(key), std::move(values));
    } while (Take(','));
    Expect('}');
    return members;
  }

  bool AtEnd() const { return at_ == text_.size(); }

 private:
  char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++at_;
    return true;
  }
  void Expect(char c) { Check(Take(c), "not the JSON expected"); }

  std::string String() {
    Expect('"');
    std::string out;
    for (;;) {
      Check(at_ < text_.size(), "unterminated JSON string");
      const char c = text_[at_++];
      if (c == '"') return out;
      Check(static_cast<unsigned char>(c) >= 0x20, "raw control character in a JSON string");
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      Check(at_ < text_.size(), "escape at the end");
      const char e = text_[at_++];
      if (e == '"' || e == '\\' || e == '/') {
        out.push_back(e);
      } else if (e == 'u') {
        Check(at_ + 4 <= text_.size(), "short \\u escape");
        const std::string hex(text_.substr(at_, 4));
        at_ += 4;
        const unsigned long value = std::strtoul(hex.c_str(), nullptr, 16);
        Check(value < 0x20, "\\u escape of something that needs none");
        out.push_back(static_cast<char>(value));
      } else {
        Fail("unknown escape");
      }
    }
  }

  std::string_view text_;
  size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string_view name_bytes = bytes.substr(0, 16);
  const std::string name = quelmora::ToUtf8(quelmora::DecodeUtf8(name_bytes));
  const quelmora::ReportResult result = quelmora::InterpretReportBytes(bytes);
  const std::string line = quelmora::FormatJsonLine(
      name, result, result.ok() ? quelmora::LoadFailure::kNone : quelmora::LoadFailure::kNoVersion);

  Check(!line.empty() && line.back() == '\n', "line does not end with LF");
  const std::string_view json(line.data(), line.size() - 1);
  Check(json.find('\n') == std::string_view::npos, "more than one line");
  Check(quelmora::ToUtf8(quelmora::DecodeUtf8(json)) == json, "not valid UTF-8");

  JsonReader reader(json);
  const auto members = reader.Object();
  Check(reader.AtEnd(), "text after the object");
  std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"file", {name}}, {"result", {result.ok() ? "ok" : "error"}}};
  if (!result.ok()) expected.push_back({"reason", {"the report has no version line"}});
  expected.push_back({"version", {quelmora::ToUtf8(result.version)}});
  const char* lists[] = {"debug_levels", "input_devices", "directshow_filters", "video_compressors",
                         "audio_compressors"};
  for (size_t s = 0; s < quelmora::kSectionCount; ++s) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < result.sections[s].size(); ++i) {
      lines.push_back(quelmora::ToUtf8(result.sections[s][i]));
    }
    expected.push_back({lists[s], lines});
  }
  Check(members == expected, "the JSON does not say what the result says");
  return 0;
}
