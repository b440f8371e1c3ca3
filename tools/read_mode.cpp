#include "tools/read_mode.h"

#include <string>

#include "report/load_report.h"
#include "report/text_convert.h"
#include "tools/dump_format.h"
#include "tools/failure_reason.h"
#include "tools/json_format.h"
#include "tools/summary_format.h"

namespace quelmora {

int RunRead(const DumpRequest& request, std::FILE* out, std::FILE* err) {
  auto write = [out](std::string_view text) { std::fwrite(text.data(), 1, text.size(), out); };
  ReportReader reader(request.code_page);
  const bool several = request.inputs.size() > 1;
  std::string line;
  int status = 0;
  for (size_t i = 0; i < request.inputs.size(); ++i) {
    const DumpInput& input = request.inputs[i];
    LoadError error;
    const ReportResult result =
        input.standard_input ? reader.ReadStandardInput(&error) : reader.Read(input.path, &error);
    if (!result.ok()) status = 1;
    switch (request.format) {
      case DumpFormat::kJson:
        // JSON wants valid UTF-8: a name's bytes that are not become U+FFFD.
        line.clear();
        WriteJsonLine(line, write, {{"file", ToUtf8(DecodeUtf8(input.shown))}}, result,
                      result.ok() ? "" : FailureReason(error));
        write(line);
        continue;
      case DumpFormat::kText:
        if (several) write("file: " + input.shown + "\n");
        WriteDump(result, write);
        break;
      case DumpFormat::kSummary:
        if (several) write((i > 0 ? "\nfile: " : "file: ") + input.shown + "\n");
        WriteSummary(result, SummaryStatusOf(result, error), write);
        break;
    }
    if (!result.ok() && err) {
      std::fflush(out);
      std::fputs(ErrorLine(input.shown, error).c_str(), err);
    }
  }
  std::fflush(out);
  return status;
}

}  // namespace quelmora
