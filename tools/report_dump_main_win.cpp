// Windows entry: wide arguments, so that any file name can be given, and
// standard output in binary mode, so that lines end with LF alone.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "tools/report_dump.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs(quelmora::kReportDumpUsage, stderr);
    return 2;
  }
  _setmode(_fileno(stdout), _O_BINARY);
  return quelmora::RunReportDump(argv[1], stdout);
}
