// Small helpers shared by the report tests.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "report/meaning/interpret.h"
#include "report/lines/read_file.h"
#include "report/base/text_lines.h"

namespace quelmora::test {

inline TextLines MakeLines(std::initializer_list<std::u16string_view> lines) {
  TextLines result;
  for (std::u16string_view line : lines) result.Append(line);
  return result;
}

inline std::vector<std::u16string> ToVector(const TextLines& lines) {
  std::vector<std::u16string> result;
  for (size_t i = 0; i < lines.size(); ++i) result.emplace_back(lines[i]);
  return result;
}

using Strings = std::vector<std::u16string>;

inline std::string Bytes(std::initializer_list<unsigned char> list) {
  return std::string(list.begin(), list.end());
}

// The text as UTF-16 little-endian bytes after its byte-order mark.
inline std::string Utf16LeWithMark(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

// Test paths are ASCII, so widening them unit by unit is exact.
inline NativePath ToNativePath(const std::string& path) {
  return NativePath(path.begin(), path.end());
}

// A file's bytes, or nothing when it cannot be read.
inline std::string BytesOf(const std::string& path) {
  std::string bytes;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return bytes;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    bytes.append(buffer, got);
  }
  std::fclose(file);
  return bytes;
}

inline std::string ReadFixture(const char* name) {
  return BytesOf(std::string(QUELMORA_FIXTURE_DIR "/") + name);
}

// A real report of the shared folder; nothing when there is none.
inline std::string RealReportBytes(const std::string& name) {
  return BytesOf(std::string(QUELMORA_SHARED_REPORTS_DIR) + "/" + name);
}

inline NativePath FixturePath(const char* name) {
  return ToNativePath(std::string(QUELMORA_FIXTURE_DIR "/") + name);
}

// A report that starts with a version line, so that section rules apply to
// every given line.
inline ReportResult InterpretAfterVersion(const std::vector<std::u16string_view>& lines) {
  TextLines report;
  report.Append(u"DirectX Version: 1");
  for (std::u16string_view line : lines) report.Append(line);
  return InterpretReport(report);
}

}  // namespace quelmora::test
