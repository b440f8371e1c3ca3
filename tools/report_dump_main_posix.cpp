#include <cstdio>

#include "tools/report_dump.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(quelmora::kReportDumpUsage, stderr);
    return 2;
  }
  const std::vector<std::string> paths(argv + 1, argv + argc);
  return quelmora::RunReportDump(paths, paths, stdout);
}
