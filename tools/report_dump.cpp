#include "tools/report_dump.h"

#include "report/load_report.h"
#include "tools/dump_format.h"

namespace quelmora {

int RunReportDump(const std::vector<NativePath>& paths,
                  const std::vector<std::string>& display_paths, std::FILE* out) {
  auto write = [out](std::string_view text) { std::fwrite(text.data(), 1, text.size(), out); };
  int status = 0;
  for (size_t i = 0; i < paths.size(); ++i) {
    if (paths.size() > 1) write("file: " + display_paths[i] + "\n");
    const ReportResult result = LoadReport(paths[i]);
    WriteDump(result, write);
    if (!result.ok()) status = 1;
  }
  std::fflush(out);
  return status;
}

}  // namespace quelmora
