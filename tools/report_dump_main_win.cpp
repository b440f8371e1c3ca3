// Windows entry: wide arguments, so that any file name can be given, and
// standard output in binary mode, so that lines end with LF alone.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "report/text_convert.h"
#include "tools/report_dump.h"

int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  std::vector<std::wstring> arguments;
  std::vector<std::string> display;
  for (int i = 1; i < argc; ++i) {
    arguments.emplace_back(argv[i]);
    display.push_back(quelmora::Narrow(arguments.back()));
  }
  return quelmora::ReportDumpMain(arguments, display, stdout, stderr);
}
