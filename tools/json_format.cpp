#include "tools/json_format.h"

#include <array>

#include "report/text_convert.h"

namespace quelmora {

namespace {

// The names of the five lists, in the order of the window's memos.
constexpr std::array<std::string_view, kSectionCount> kListNames = {
    "debug_levels", "input_devices", "directshow_filters", "video_compressors",
    "audio_compressors"};

constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  out.push_back('"');
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (byte < 0x20) {
      out.append("\\u00");
      out.push_back(kHexDigits[byte >> 4]);
      out.push_back(kHexDigits[byte & 0xF]);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

std::string FailureReason(const LoadError& error) {
  return DescribeLoadError(error.failure == LoadFailure::kNone ? LoadFailure::kNoVersion : error);
}

std::string FormatJsonLine(std::string_view file, const ReportResult& result,
                           const LoadError& error) {
  std::string out;
  out.append("{\"file\":");
  AppendJsonString(out, file);
  out.append(result.ok() ? ",\"result\":\"ok\"" : ",\"result\":\"error\"");
  if (!result.ok()) {
    out.append(",\"reason\":");
    AppendJsonString(out, FailureReason(error));
  }
  out.append(",\"version\":");
  AppendJsonString(out, ToUtf8(result.version));
  for (size_t s = 0; s < kSectionCount; ++s) {
    out.append(",\"");
    out.append(kListNames[s]);
    out.append("\":[");
    const TextLines& lines = result.sections[s];
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) out.push_back(',');
      AppendJsonString(out, ToUtf8(lines[i]));
    }
    out.push_back(']');
  }
  out.append("}\n");
  return out;
}

}  // namespace quelmora
