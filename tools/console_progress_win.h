// The line on standard error that tells a person at the console that the
// check runs and for how long, rewritten in place; nothing at all when
// standard error is a file or a pipe, as under a scheduled task.
#pragma once

#include <windows.h>

#include <string>

namespace quelmora {

class ConsoleProgress {
 public:
  ConsoleProgress();
  ConsoleProgress(const ConsoleProgress&) = delete;
  ConsoleProgress& operator=(const ConsoleProgress&) = delete;
  ~ConsoleProgress() { Clear(); }

  // "Checking this machine with dxdiag… 12 s".
  void Show(int seconds);
  // Leaves the line empty, the cursor at its start.
  void Clear();

 private:
  void Write(const std::wstring& text);

  HANDLE console_ = nullptr;  // not owned: the process's standard error
  int shown_seconds_ = -1;
  size_t width_ = 0;
};

}  // namespace quelmora
