// Ctrl+C, Ctrl+Break and the closing of the console, while report-dump
// --check waits for the diagnostic tool: the check learns of them, ends
// the tool and removes its report, and only then does the process end.
#pragma once

#include <windows.h>

namespace quelmora {

// Installed for its lifetime; one at a time.
class ConsoleStop {
 public:
  ConsoleStop();
  ConsoleStop(const ConsoleStop&) = delete;
  ConsoleStop& operator=(const ConsoleStop&) = delete;
  ~ConsoleStop();

  // True once the user or the system asked the program to stop.
  bool Requested() const;
  // Says that what had to be removed is removed: a console that is closing
  // may now end the process.
  void CleanedUp();
};

}  // namespace quelmora
