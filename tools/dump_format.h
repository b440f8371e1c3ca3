// The text report-dump prints for one report.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "report/model/reading.h"

namespace quelmora {

// "result: ok|error", then "partial: <why>" for a report that is not whole,
// "may be cut: <why>" for one the rules cannot call whole, and "quoted:
// ..." for one that was quoted, "version: ...", then
// "memoN: <count>" and that many lines for each list, every line ended by
// LF; handed over a few dozen kilobytes at a time, so that a large result
// is never held twice.
void WriteDump(const Reading& reading, const std::function<void(std::string_view)>& write);

// The lines of a verdict that is worth a line: "partial: <why>", and
// "quoted: every line started with "> "".
void WriteVerdictLines(const ReportVerdict& verdict,
                       const std::function<void(std::string_view)>& write);

}  // namespace quelmora
