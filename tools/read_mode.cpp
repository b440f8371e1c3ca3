#include "tools/read_mode.h"

#include <memory>
#include <string>
#include <vector>

#include "report/load_report.h"
#include "tools/dump_printer.h"
#include "tools/failure_words.h"

namespace quelmora {

int RunRead(const DumpRequest& request, std::FILE* out, std::FILE* err) {
  const std::unique_ptr<DumpPrinter> printer =
      MakePrinter(request.format,
                  [out](std::string_view text) { std::fwrite(text.data(), 1, text.size(), out); });
  // JSON Lines carry each reason in their line, where a script reads it;
  // text and summary, read by a person, also say it on standard error.
  const bool tell_errors = err && request.format != DumpFormat::kJson;
  ReportReader reader(request.code_page);
  const bool several = request.inputs.size() > 1;
  int status = 0;
  for (const DumpInput& input : request.inputs) {
    LoadError file_error;
    const std::vector<ReportResult> reports = input.standard_input
                                                  ? reader.ReadReportsFromStandardInput(&file_error)
                                                  : reader.ReadReports(input.path, &file_error);
    for (size_t r = 0; r < reports.size(); ++r) {
      const ReportResult& result = reports[r];
      const ReportNumber number{r + 1, reports.size()};
      const LoadError error = ReportError(file_error, result);
      if (!result.ok()) status = 1;
      printer->Reading(FileHead(input.shown, number, several), result,
                       result.ok() ? "" : FailureReason(error));
      if (!result.ok() && tell_errors) {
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
