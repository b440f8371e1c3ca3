#include "tools/dump_format.h"

#include "report/encoding/text_convert.h"

namespace quelmora {

void WriteVerdictLines(const ReportVerdict& verdict,
                       const std::function<void(std::string_view)>& write) {
  if (!verdict.whole()) write("partial: " + verdict.partial + "\n");
  if (!verdict.quote_prefix.empty()) {
    write("quoted: every line started with \"" + ToUtf8(verdict.quote_prefix) + "\"\n");
  }
}

void WriteDump(const ReportResult& result, const std::function<void(std::string_view)>& write) {
  write(result.ok() ? "result: ok\n" : "result: error\n");
  WriteVerdictLines(result.verdict, write);
  write("version: " + ToUtf8(result.version) + "\n");
  for (size_t s = 0; s < kSectionCount; ++s) {
    const TextLines& lines = result.sections[s];
    write("memo" + std::to_string(s + 1) + ": " + std::to_string(lines.size()) + "\n");
    for (size_t i = 0; i < lines.size(); ++i) write(ToUtf8(lines[i]) + '\n');
  }
}

}  // namespace quelmora
