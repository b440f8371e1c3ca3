#include "tools/console_stop_win.h"

namespace quelmora {

namespace {

// The console's handler runs on a thread of its own and is given nothing
// but the kind of event, so what it needs must be where it can find it:
// two events, made once for the life of the process and never changed
// (what changes is their state, which the system keeps). Manual-reset: a
// stop, once asked for, stays asked for.
struct StopEvents {
  HANDLE stop;
  HANDLE cleaned_up;
};

const StopEvents& Events() {
  static const StopEvents events{CreateEventW(nullptr, TRUE, FALSE, nullptr),
                                 CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  return events;
}

// Windows ends a process whose console closes, logs off or shuts down as
// soon as the handler returns (and after five seconds at the latest), so
// the handler waits until the check has cleaned up. Ctrl+C and Ctrl+Break
// only ask: the check stops within a poll period and ends the program.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  const StopEvents& events = Events();
  if (!events.stop) return FALSE;
  SetEvent(events.stop);
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    if (events.cleaned_up) WaitForSingleObject(events.cleaned_up, 4000);
  }
  return TRUE;
}

}  // namespace

ConsoleStop::ConsoleStop() {
  Events();
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

ConsoleStop::~ConsoleStop() {
  CleanedUp();
  SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
}

bool ConsoleStop::Requested() const {
  const HANDLE stop = Events().stop;
  return stop && WaitForSingleObject(stop, 0) == WAIT_OBJECT_0;
}

void ConsoleStop::CleanedUp() {
  if (const HANDLE cleaned_up = Events().cleaned_up) SetEvent(cleaned_up);
}

}  // namespace quelmora
