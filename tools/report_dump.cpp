#include "tools/report_dump.h"

#include "report/load_report.h"
#include "report/text_convert.h"
#include "tools/dump_format.h"
#include "tools/json_format.h"

namespace quelmora {

std::string ErrorLine(std::string_view display_path, const LoadError& error) {
  std::string line = "report-dump: " + std::string(display_path) + ": ";
  line += FailureReason(error);
  if (error.call) line += " (" + CallFailureDetail(error.call) + ")";
  return line + "\n";
}

DumpRequest ParseDumpArguments(const std::vector<std::string>& arguments) {
  DumpRequest request;
  bool options = true;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (options && argument == "--") {
      options = false;
    } else if (options && argument == "--json") {
      request.format = DumpFormat::kJson;
    } else if (options && (argument == "--help" || argument == "-h")) {
      request.help = true;
    } else if (options && argument.size() > 1 && argument[0] == '-') {
      request.error = "unknown option " + argument;
      return request;
    } else {
      request.files.push_back(i);
    }
  }
  if (request.files.empty() && !request.help) request.error = "no report file given";
  return request;
}

int RunReportDump(DumpFormat format, const std::vector<NativePath>& paths,
                  const std::vector<std::string>& display_paths, std::FILE* out, std::FILE* err) {
  auto write = [out](std::string_view text) { std::fwrite(text.data(), 1, text.size(), out); };
  ReportReader reader;
  int status = 0;
  for (size_t i = 0; i < paths.size(); ++i) {
    LoadError error;
    const ReportResult result = reader.Read(paths[i], &error);
    if (!result.ok()) status = 1;
    if (format == DumpFormat::kJson) {
      // JSON wants valid UTF-8: a path's bytes that are not become U+FFFD.
      write(FormatJsonLine(ToUtf8(DecodeUtf8(display_paths[i])), result, error));
    } else {
      if (paths.size() > 1) write("file: " + display_paths[i] + "\n");
      WriteDump(result, write);
      if (!result.ok() && err) {
        std::fflush(out);
        std::fputs(ErrorLine(display_paths[i], error).c_str(), err);
      }
    }
  }
  std::fflush(out);
  return status;
}

int ReportDumpMain(const std::vector<NativePath>& arguments,
                   const std::vector<std::string>& display, std::FILE* out, std::FILE* err) {
  const DumpRequest request = ParseDumpArguments(display);
  if (!request.error.empty()) {
    std::fprintf(err, "report-dump: %s\n\n%s", request.error.c_str(), kReportDumpUsage);
    return 2;
  }
  if (request.help) {
    std::fputs(kReportDumpUsage, out);
    return 0;
  }
  std::vector<NativePath> paths;
  std::vector<std::string> display_paths;
  for (size_t index : request.files) {
    paths.push_back(arguments[index]);
    display_paths.push_back(display[index]);
  }
  return RunReportDump(request.format, paths, display_paths, out, err);
}

}  // namespace quelmora
