#include "tools/summary_findings.h"

#include <string>

#include "report/encoding/text_convert.h"

namespace quelmora {

void WriteFindingLines(const Reading& reading, const std::function<void(std::string_view)>& write) {
  if (reading.findings.empty()) {
    // A report that was read, and where no rule found anything, says so.
    if (reading.ok()) write("findings: none\n");
    return;
  }
  for (const Finding& finding : reading.findings) {
    write("finding: " + std::string(FindingLevelKey(finding.level())) + " " +
          std::string(finding.key()) + ": " + ValidUtf8(reading.Text(finding.says)) + "\n");
  }
}

}  // namespace quelmora
