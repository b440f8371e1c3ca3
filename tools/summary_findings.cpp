#include "tools/summary_findings.h"

#include <string>

#include "report/encoding/text_convert.h"

namespace quelmora {

void WriteFindingLines(const Reading& reading, const std::function<void(std::string_view)>& write) {
  for (const Finding& finding : reading.findings) {
    write("finding: " + std::string(FindingLevelKey(finding.level())) + " " +
          std::string(finding.key()) + ": " + ValidUtf8(reading.Text(finding.says)) + "\n");
  }
}

}  // namespace quelmora
