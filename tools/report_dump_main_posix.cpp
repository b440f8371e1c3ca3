#include <cstdio>
#include <string>
#include <vector>

#include "report/base/memory_settings.h"
#include "tools/report_dump.h"

int main(int argc, char** argv) {
  quelmora::KeepFreedMemoryForTheNextReport();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return quelmora::ReportDumpMain(arguments, arguments, stdout, stderr);
}
