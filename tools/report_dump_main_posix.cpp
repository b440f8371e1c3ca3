#include <cstdio>

#include "tools/report_dump.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs(quelmora::kReportDumpUsage, stderr);
    return 2;
  }
  return quelmora::RunReportDump(argv[1], stdout);
}
