// The crashes and hangs of a report's error reports, for --summary: grouped
// by what crashed, the most frequent first.
#pragma once

#include <string>

#include "report/model/reading.h"

namespace quelmora {

// "APPCRASH Game.exe in Game.exe (c0000005) ×4; AppHangB1 Launcher.exe ×2;
// LiveKernelEvent 141 ×1", at most three groups and then "and N more";
// empty when no error report is a crash, a hang or a kernel event (updates
// and telemetry are not crashes).
std::string CrashesLine(const Reading& reading);

}  // namespace quelmora
