#include "tools/console_progress_win.h"

namespace quelmora {

ConsoleProgress::ConsoleProgress() {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  // Only a console has a console mode; a file or a pipe has none.
  if (error && error != INVALID_HANDLE_VALUE && GetConsoleMode(error, &mode)) console_ = error;
}

void ConsoleProgress::Write(const std::wstring& text) {
  DWORD written = 0;
  WriteConsoleW(console_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

void ConsoleProgress::Show(int seconds) {
  if (!console_ || seconds == shown_seconds_) return;
  shown_seconds_ = seconds;
  const std::wstring line =
      L"Checking this machine with dxdiag\u2026 " + std::to_wstring(seconds) + L" s";
  width_ = std::max(width_, line.size());
  Write(L"\r" + line);
}

void ConsoleProgress::Clear() {
  if (!console_ || width_ == 0) return;
  Write(L"\r" + std::wstring(width_, L' ') + L"\r");
  width_ = 0;
  shown_seconds_ = -1;
}

}  // namespace quelmora
