// The crashes and hangs of a report's error reports, for --summary: grouped
// by event and what crashed, the most frequent first.
#pragma once

#include <string>

#include "report/model/reading.h"

namespace quelmora {

// "APPCRASH Game.exe in Game.exe (c0000005) ×4; AppHangB1 Launcher.exe ×2;
// LiveKernelEvent 141 ×1": the reports of one event and one program (a
// Store app's package, a kernel event's code) are one group, named by the
// words they all share, or by the event and the program where their module
// or exception differs. At most three groups and then "and N more", but a
// kernel event or a stop error is never among the more. Empty when no error
// report is a crash, a hang or a kernel event (updates and telemetry are
// not crashes).
std::string CrashesLine(const Reading& reading);

}  // namespace quelmora
