#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/report_dump.h"

int main(int argc, char** argv) {
  // Reports read one after another need much the same memory each: keep
  // what one gave back for the next, rather than returning it to the
  // system after every report and faulting it in afresh (a thousand saved
  // reports read in half the time). The process is short-lived; its peak
  // is the same either way.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  // The platform's form and the shown one are the same bytes here.
  std::vector<quelmora::DumpArgument> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back({argv[i], argv[i]});
  return quelmora::ReportDumpMain(arguments, stdout, stderr);
}
