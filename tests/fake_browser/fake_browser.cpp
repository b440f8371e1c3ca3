// A stand-in for the web browser, for tests: the test prefix's shell opens
// http addresses with it. It appends its arguments, one line per start and
// separated by "|", to the file named by QUELMORA_FAKE_BROWSER_LOG in the
// environment it inherits, and ends. It has no window and no console.
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "tests/support/win_text.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::wstring log = quelmora::test::GetEnv(L"QUELMORA_FAKE_BROWSER_LOG");
  if (log.empty()) return 0;
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::wstring line;
  for (int i = 1; arguments && i < count; ++i) {
    if (i > 1) line += L"|";
    line += arguments[i];
  }
  LocalFree(arguments);
  const std::string bytes = quelmora::Narrow(line) + "\n";
  HANDLE file = CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return 0;
}
