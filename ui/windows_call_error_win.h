// A Windows call of the window that failed. The call's name and its error
// code travel with the exception to where the user is told: the window's
// handler boundary, or the start of the program, shows what() in a box.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>

namespace quelmora {

class WindowsCallError : public std::runtime_error {
 public:
  // `what_failed` says what cannot be done, in the user's words; `code` is
  // the call's error code: GetLastError's, read right after the call, or
  // the one the call returns itself (ShellExecuteW's, 32 or below).
  WindowsCallError(const std::string& what_failed, const char* call, DWORD code)
      : std::runtime_error(what_failed + ": " + call + " failed (error " + std::to_string(code) +
                           ").") {}
};

}  // namespace quelmora
