#include <cstdio>
#include <string>
#include <vector>

#include "report/base/memory_settings.h"
#include "tools/report_dump.h"

int main(int argc, char** argv) {
  quelmora::KeepFreedMemoryForTheNextReport();
  // The platform's form and the shown one are the same bytes here.
  std::vector<quelmora::DumpArgument> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back({argv[i], argv[i]});
  return quelmora::ReportDumpMain(arguments, stdout, stderr);
}
