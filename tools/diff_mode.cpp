#include "tools/diff_mode.h"

#include <string>

#include "report/load_report.h"
#include "report/report_diff.h"
#include "report/text_convert.h"
#include "tools/diff_format.h"
#include "tools/failure_reason.h"

namespace quelmora {

int RunDiff(const DumpRequest& request, std::FILE* out, std::FILE* err) {
  ReportReader reader(request.code_page);
  ReportResult readings[2];
  bool trouble = false;
  for (size_t i = 0; i < 2; ++i) {
    const DumpInput& input = request.inputs[i];
    LoadError error;
    readings[i] =
        input.standard_input ? reader.ReadStandardInput(&error) : reader.Read(input.path, &error);
    if (!readings[i].ok()) {
      trouble = true;
      std::fputs(ErrorLine(input.shown, error).c_str(), err);
    }
  }
  if (trouble) return 2;

  const std::vector<ReportChange> changes = CompareReports(readings[0], readings[1], request.all);
  auto write = [out](std::string_view text) { std::fwrite(text.data(), 1, text.size(), out); };
  if (request.format == DumpFormat::kJson) {
    std::string line;
    // JSON wants valid UTF-8: a name's bytes that are not become U+FFFD.
    AppendDiffJson(line, ToUtf8(DecodeUtf8(request.inputs[0].shown)),
                   ToUtf8(DecodeUtf8(request.inputs[1].shown)), changes);
    write(line);
  } else {
    WriteDiffText(changes, write);
  }
  std::fflush(out);
  return changes.empty() ? 0 : 1;
}

}  // namespace quelmora
