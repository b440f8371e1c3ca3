// Running report-dump's jobs inside a test: what they print on standard
// output and standard error, and the exit status.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tests/report/test_support.h"
#include "tools/dump_arguments.h"
#include "tools/dump_format.h"
#include "tools/failure_words.h"
#include "tools/json_format.h"
#include "tools/read_mode.h"
#include "tools/report_dump.h"

namespace quelmora::test {

// The verdict's line for a hand-made report that names no DxDiag version:
// it cannot be known to be whole.
inline constexpr const char* kMayBeCutWithoutDxDiag =
    "may be cut: it does not say which DxDiag wrote it, so its last section is not known\n";


struct Printed {
  std::string out;
  int status = -1;
  std::string err;
};

inline std::string ReadBack(std::FILE* file) {
  std::string text;
  std::rewind(file);
  for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(file);
  return text;
}

// Runs `job` with two scratch files as standard output and standard error.
template <typename Job>
Printed Capture(Job job) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Printed printed;
  printed.status = job(out, err);
  printed.out = ReadBack(out);
  printed.err = ReadBack(err);
  return printed;
}

// A request to read fixtures, each shown by its bare name.
inline DumpRequest ReadFixtures(const std::vector<std::string>& names,
                                DumpFormat format = DumpFormat::kText) {
  DumpRequest request;
  request.format = format;
  for (const std::string& name : names) {
    request.inputs.push_back({FixturePath(name.c_str()), name, false});
  }
  return request;
}

inline Printed ReadAndPrint(const DumpRequest& request) {
  return Capture([&](std::FILE* out, std::FILE* err) { return RunRead(request, out, err); });
}

// The whole command with these arguments (ASCII).
inline Printed RunReportDump(const std::vector<std::string>& arguments) {
  std::vector<DumpArgument> given;
  for (const std::string& argument : arguments) given.push_back({ToNativePath(argument), argument});
  return Capture([&](std::FILE* out, std::FILE* err) { return ReportDumpMain(given, out, err); });
}

inline std::string Fixture(const char* name) {
  return std::string(QUELMORA_FIXTURE_DIR "/") + name;
}

// A file of its own in the build folder, with these bytes.
inline std::string WrittenFile(const std::string& name, const std::string& bytes) {
  const std::string path = std::string(QUELMORA_BUILD_DIR "/report-dump-test-") + name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  EXPECT_NE(file, nullptr) << path;
  if (file) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  return path;
}

// The text of one report, whole.
inline std::string FormatDump(const Reading& result) {
  std::string out;
  WriteDump(result, [&](std::string_view text) { out += text; });
  return out;
}

// The JSON line of a saved file: its head is {"file": the path as given},
// its reason in the words of FailureReason.
inline std::string FormatJsonLine(std::string_view file, const Reading& result,
                                  const LoadError& error) {
  std::string out;
  std::string line;
  WriteJsonLine(
      line, [&](std::string_view text) { out += text; }, {{"file", file}}, result,
      result.ok() ? "" : FailureReason(error));
  return out + line;
}

}  // namespace quelmora::test
