#include "tools/report_dump.h"

#include "tools/check_mode.h"
#include "tools/diff_mode.h"
#include "tools/dump_arguments.h"
#include "tools/dump_help.h"
#include "tools/read_mode.h"
#include "version.h"

namespace quelmora {

std::string VersionLine() {
  return std::string("report-dump ") + QUELMORA_VERSION_TEXT + "\n";
}

int ReportDumpMain(const std::vector<DumpArgument>& arguments, std::FILE* out, std::FILE* err) {
  const DumpRequest request = ParseDumpArguments(arguments);
  if (!request.error.empty()) {
    std::fprintf(err, "report-dump: %s\n(report-dump --help says how to use it)\n",
                 request.error.c_str());
    return 2;
  }
  if (request.help) {
    std::fputs(HelpText().c_str(), out);
    return 0;
  }
  if (request.version) {
    std::fputs(VersionLine().c_str(), out);
    return 0;
  }
  switch (request.mode) {
    case DumpMode::kRead:
      return RunRead(request, out, err);
    case DumpMode::kCheck:
#ifdef _WIN32
      return RunCheck(request, out, err);
#else
      break;  // refused as wrong usage already
#endif
    case DumpMode::kDiff:
      return RunDiff(request, out, err);
  }
  return 2;
}

}  // namespace quelmora
