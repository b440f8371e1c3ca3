// Small helpers shared by the report tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "report/encoding/text_decoder.h"
#include "report/input/read_file.h"
#include "report/lines/line_splitter.h"
#include "report/meaning/interpret.h"
#include "report/model/list_lines.h"
#include "report/model/reading_writer.h"

namespace quelmora::test {

using Strings = std::vector<std::string>;

// The lines of a whole text, as the reading splits them.
inline Strings SplitLines(std::string text) {
  Strings lines;
  LineSplitter splitter;
  const auto keep = [&](char* line, size_t size) { lines.emplace_back(line, size); };
  splitter.Feed(text.data(), text.size(), keep);
  splitter.Finish(keep);
  return lines;
}

// The version and the five lists of lines already split.
inline Reading InterpretReport(const std::vector<std::string_view>& lines) {
  ReadingWriter writer;
  ReportInterpreter interpreter;
  for (const std::string_view line : lines) interpreter.OnLine(line, writer);
  return writer.Finish();
}

// A report that starts with a version line, so that section rules apply to
// every given line.
inline Reading InterpretAfterVersion(const std::vector<std::string_view>& lines) {
  std::vector<std::string_view> report = {"DirectX Version: 1"};
  report.insert(report.end(), lines.begin(), lines.end());
  return InterpretReport(report);
}

// The lines the window shows for one of its lists; how many it says there
// are is how many it gives.
inline Strings ListOf(const Reading& reading, size_t list) {
  Strings lines;
  const ListLines shown(reading, list);
  shown.ForEach([&](std::string_view line) { lines.emplace_back(line); });
  EXPECT_EQ(shown.size(), lines.size()) << "list " << list;
  return lines;
}

// A section of a report: its title between lines of dashes, and its body.
inline std::string Section(const std::string& title, const std::string& body) {
  const std::string dashes(title.size(), '-');
  return dashes + "\n" + title + "\n" + dashes + "\n" + body + "\n";
}

// Each object of a section as "label=value|label=value", a line feed in a
// value as "/".
inline Strings ObjectLines(const Reading& reading, FactSectionId id) {
  Strings listed;
  for (size_t i = 0; i < reading.Objects(id); ++i) {
    const ObjectView object = reading.Object(id, i);
    std::string line;
    for (size_t f = 0; f < object.size(); ++f) {
      std::string value(object.Value(f));
      for (char& c : value) {
        if (c == '\n') c = '/';
      }
      line += (f > 0 ? "|" : "") + std::string(object.Label(f)) + "=" + value;
    }
    listed.push_back(line);
  }
  return listed;
}

// The whole text of a file's bytes (mark and all) as the reading decodes
// it, `cut` bytes after the mark fed as a piece of their own.
inline std::string DecodeWholeText(std::string_view bytes,
                                   CodePageChoice choice = CodePageChoice::System(),
                                   size_t cut = std::string_view::npos) {
  struct Keep : TextSink {
    std::string text;
    bool Text(std::string& piece) override {
      text += piece;
      return true;
    }
  } keep;
  const TextEncoding encoding = ChooseEncoding(bytes, choice);
  CodePageDecoder code_pages;
  TextDecoder decoder(encoding, code_pages);
  std::string_view rest = bytes.substr(MarkBytes(encoding));
  if (cut < rest.size()) {
    decoder.Feed(rest.substr(0, cut), keep);
    rest.remove_prefix(cut);
  }
  decoder.Feed(rest, keep);
  decoder.Finish(keep);
  return keep.text;
}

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

// The names of the real reports, as MANIFEST.tsv lists them; none when
// there is no shared folder.
inline Strings RealReportNames() {
  Strings names;
  const std::string index = BytesOf(std::string(QUELMORA_SHARED_REPORTS_DIR) + "/MANIFEST.tsv");
  for (size_t line = index.find('\n'); line != std::string::npos && line + 1 < index.size();
       line = index.find('\n', line + 1)) {
    names.push_back(index.substr(line + 1, index.find('\t', line + 1) - line - 1));
  }
  return names;
}

inline NativePath FixturePath(const char* name) {
  return ToNativePath(std::string(QUELMORA_FIXTURE_DIR "/") + name);
}

}  // namespace quelmora::test
