#include "tools/diff_mode.h"

#include <string>
#include <utility>
#include <vector>

#include "report/load_report.h"
#include "report/compare/report_diff.h"
#include "tools/dump_printer.h"
#include "tools/failure_words.h"

namespace quelmora {

int RunDiff(const DumpRequest& request, std::FILE* out, std::FILE* err) {
  ReportReader reader(request.code_page);
  Reading readings[2];
  bool trouble = false;
  for (size_t i = 0; i < 2; ++i) {
    const DumpInput& input = request.inputs[i];
    LoadError error;
    std::vector<Reading> reports = input.standard_input
                                       ? reader.ReadReportsFromStandardInput(&error)
                                       : reader.ReadReports(input.path, &error);
    if (reports.size() > 1) {
      // Which of them is meant, only the person asking knows.
      trouble = true;
      std::fputs(ErrorLine(input.shown, SeveralReportsWords(reports.size()), {}).c_str(), err);
      continue;
    }
    readings[i] = std::move(reports.front());
    if (!readings[i].ok()) {
      trouble = true;
      std::fputs(ErrorLine(input.shown, error).c_str(), err);
    }
  }
  if (trouble) return 2;

  const ReportDiff diff = DiffReports(readings[0], readings[1], request.all);
  MakePrinter(request.format,
              [out](std::string_view text) { std::fwrite(text.data(), 1, text.size(), out); })
      ->Changes(
          {request.inputs[0].shown, readings[0].verdict.partial, readings[0].verdict.may_be_cut},
          {request.inputs[1].shown, readings[1].verdict.partial, readings[1].verdict.may_be_cut},
          diff, request.all);
  std::fflush(out);
  // What --all adds never counts: the status is the default view's.
  return DiffCounts(diff.changes) ? 1 : 0;
}

}  // namespace quelmora
