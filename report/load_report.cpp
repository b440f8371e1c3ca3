#include "report/load_report.h"

#include <exception>
#include <optional>
#include <string>

#include "report/decode.h"
#include "report/read_file.h"
#include "report/split_lines.h"

namespace quelmora {

ReportResult InterpretReportBytes(std::string_view bytes) {
  return InterpretReport(SplitLines(DecodeReportText(bytes)));
}

ReportResult LoadReport(const NativePath& path) {
  try {
    TextLines lines;
    {
      // The raw bytes are let go before interpreting, to keep the peak low.
      std::optional<std::string> bytes = ReadFileBytes(path);
      if (!bytes) return {};
      lines = SplitLines(DecodeReportText(*bytes));
    }
    return InterpretReport(lines);
  } catch (const std::exception&) {
    // Out of memory for a huge file and the like: the reading failed.
    return {};
  }
}

}  // namespace quelmora
