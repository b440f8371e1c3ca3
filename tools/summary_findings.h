// The findings of a report as --summary opens with them: one line each,
// the most severe first.
#pragma once

#include <functional>
#include <string_view>

#include "report/model/reading.h"

namespace quelmora {

// "finding: <level> <key>: <sentence>", ended by LF, for each of the
// reading's findings, in their order:
//   finding: problem gpu-reset: The display driver stopped responding ...
//   finding: warning disk-nearly-full: Drive C: has only 3.2 GB of 123.0 GB free; ...
// or "findings: none" for a report with a version where no rule found any.
void WriteFindingLines(const Reading& reading, const std::function<void(std::string_view)>& write);

}  // namespace quelmora
