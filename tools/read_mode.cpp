#include "tools/read_mode.h"

#include <string>

#include "report/load_report.h"
#include "report/encoding/text_convert.h"
#include "tools/dump_format.h"
#include "tools/failure_words.h"
#include "tools/json_format.h"
#include "tools/summary_format.h"

namespace quelmora {

namespace {

// "report: 2 of 3", for a file that holds several reports.
std::string ReportLine(ReportNumber number) {
  return "report: " + std::to_string(number.number) + " of " + std::to_string(number.count) + "\n";
}

}  // namespace

int RunRead(const DumpRequest& request, std::FILE* out, std::FILE* err) {
  auto write = [out](std::string_view text) { std::fwrite(text.data(), 1, text.size(), out); };
  ReportReader reader(request.code_page);
  const bool several = request.inputs.size() > 1;
  std::string line;
  int status = 0;
  bool first_summary = true;
  for (size_t i = 0; i < request.inputs.size(); ++i) {
    const DumpInput& input = request.inputs[i];
    LoadError file_error;
    const std::vector<ReportResult> reports = input.standard_input
                                                  ? reader.ReadReportsFromStandardInput(&file_error)
                                                  : reader.ReadReports(input.path, &file_error);
    if (several && request.format == DumpFormat::kText) write("file: " + input.shown + "\n");
    for (size_t r = 0; r < reports.size(); ++r) {
      const ReportResult& result = reports[r];
      const ReportNumber number{r + 1, reports.size()};
      const LoadError error = ReportError(file_error, result);
      if (!result.ok()) status = 1;
      switch (request.format) {
        case DumpFormat::kJson:
          // JSON wants valid UTF-8: a name's bytes that are not become U+FFFD.
          line.clear();
          WriteJsonLine(line, write, {{"file", ToUtf8(DecodeUtf8(input.shown))}}, result,
                        result.ok() ? "" : FailureReason(error), number);
          write(line);
          continue;
        case DumpFormat::kText:
          if (number.count > 1) write(ReportLine(number));
          WriteDump(result, write);
          break;
        case DumpFormat::kSummary:
          if (several || number.count > 1) {
            if (!first_summary) write("\n");
            if (several && r == 0) write("file: " + input.shown + "\n");
          }
          first_summary = false;
          if (number.count > 1) write(ReportLine(number));
          WriteSummary(result, result.ok() ? "" : FailureReason(error), write);
          break;
      }
      if (!result.ok() && err) {
        std::fflush(out);
        const std::string shown = number.count > 1
                                      ? input.shown + ", report " + std::to_string(number.number)
                                      : input.shown;
        std::fputs(ErrorLine(shown, error).c_str(), err);
      }
    }
  }
  std::fflush(out);
  return status;
}

}  // namespace quelmora
