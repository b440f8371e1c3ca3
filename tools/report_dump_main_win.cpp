// Windows entry: wide arguments, so that any file name can be given, and
// the standard streams in binary mode, so that a report on standard input
// arrives byte for byte and every line printed ends with LF alone, as on
// Linux.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "report/encoding/text_convert.h"
#include "tools/report_dump.h"

int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::vector<quelmora::DumpArgument> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back({argv[i], quelmora::Narrow(argv[i])});
  return quelmora::ReportDumpMain(arguments, stdout, stderr);
}
