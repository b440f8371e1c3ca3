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
  if (argc < 2) {
    std::fputs(quelmora::kReportDumpUsage, stderr);
    return 2;
  }
  _setmode(_fileno(stdout), _O_BINARY);
  std::vector<std::wstring> paths;
  std::vector<std::string> display_paths;
  for (int i = 1; i < argc; ++i) {
    paths.emplace_back(argv[i]);
    const std::wstring& path = paths.back();
    display_paths.push_back(quelmora::ToUtf8(std::u16string(path.begin(), path.end())));
  }
  return quelmora::RunReportDump(paths, display_paths, stdout);
}
