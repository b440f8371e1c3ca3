// A stand-in for the web browser, for tests: the test prefix's shell opens
// http addresses with it. It appends its arguments to the file the
// environment names (tests/support/stand_in_tool.h), and ends. It has no
// window and no console.
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "tests/support/stand_in_tool.h"
#include "tests/support/win_text.h"

namespace {

// What CommandLineToArgvW hands out, freed with LocalFree.
void FreeLocal(wchar_t** memory) {
  LocalFree(memory);
}
using UniqueArguments = quelmora::UniqueOwner<quelmora::NullMeansNone<wchar_t**, FreeLocal>>;

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::wstring log = quelmora::test::GetEnv(quelmora::test::stand_in::kBrowserLog);
  if (log.empty()) return 0;
  int count = 0;
  const UniqueArguments arguments(CommandLineToArgvW(GetCommandLineW(), &count));
  std::wstring line;
  for (int i = 1; arguments && i < count; ++i) {
    if (i > 1) line += L"|";
    line += arguments.get()[i];
  }
  return quelmora::test::AppendToFile(log, quelmora::Narrow(line) + "\n") ? 0 : 1;
}
