#include "tools/report_dump.h"

#include "report/load_report.h"
#include "tools/dump_format.h"

namespace quelmora {

int RunReportDump(const NativePath& path, std::FILE* out) {
  const ReportResult result = LoadReport(path);
  WriteDump(result,
            [out](std::string_view text) { std::fwrite(text.data(), 1, text.size(), out); });
  std::fflush(out);
  return result.ok() ? 0 : 1;
}

}  // namespace quelmora
