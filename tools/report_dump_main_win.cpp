// Windows entry: wide arguments, so that any file name can be given, and
// standard output in binary mode, so that lines end with LF alone.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/dump_format.h"
#include "tools/report_dump.h"

int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  std::vector<std::wstring> arguments;
  std::vector<std::string> display;
  for (int i = 1; i < argc; ++i) {
    arguments.emplace_back(argv[i]);
    const std::wstring& argument = arguments.back();
    display.push_back(quelmora::ToUtf8(std::u16string(argument.begin(), argument.end())));
  }
  return quelmora::ReportDumpMain(arguments, display, stdout, stderr);
}
