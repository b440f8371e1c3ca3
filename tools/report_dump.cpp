#include "tools/report_dump.h"

#include "tools/check_mode.h"
#include "tools/diff_mode.h"
#include "tools/dump_arguments.h"
#include "tools/read_mode.h"
#include "version.h"

namespace quelmora {

const char* const kReportDumpUsage =
    "usage: report-dump [--json | --summary] [--code-page auto|system|N] [--] FILE...\n"
    "       report-dump --check [--json | --summary] [--keep-report FILE]\n"
    "                   [--timeout SECONDS] [--output FILE|FOLDER]\n"
    "       report-dump --diff [--json] [--all] [--code-page ...] OLD NEW\n"
    "       report-dump --help | --version\n"
    "\n"
    "Reads reports saved by the DirectX Diagnostic Tool (dxdiag /t FILE) and prints\n"
    "what the checker would show for each: the DirectX version and five lists.\n"
    "The files are only read; \"-\" reads standard input.\n"
    "\n"
    "Output, UTF-8 with LF line ends:\n"
    "  (text)     \"result: ok\" or \"result: error\", \"version: ...\", then for each\n"
    "             list \"memoN: <count>\" and that many lines; with several files,\n"
    "             each one's output follows \"file: <path as given>\".\n"
    "  --json     JSON Lines, one object per report: \"file\", \"result\", [\"reason\",]\n"
    "             [\"partial\",] \"version\", the five lists, the facts (\"system\",\n"
    "             \"notes\", \"display_devices\", ...), \"code_page\" and why.\n"
    "  --summary  a few lines per file: Windows, machine, processor, memory,\n"
    "             DirectX, each display and sound device with its driver, and\n"
    "             the problems the tool found.\n"
    "A report that is not whole says why: \"partial: ...\". A file of several\n"
    "reports gives each (\"report: 2 of 2\"); a quoted one is read unquoted.\n"
    "Why a file gave no result goes to standard error (with --json, to \"reason\"):\n"
    "\"the file is missing\", \"the file cannot be read\", \"the file holds no text\",\n"
    "\"the report has no version line\" or \"the file is not a report\", then more.\n"
    "\n"
    "--code-page: how a file without a byte-order mark is read.\n"
    "  auto    (the default) UTF-8 if its bytes are valid UTF-8, else the code\n"
    "          page of the language that its \"Language:\" line names (Russian:\n"
    "          1251, Japanese: 932, ...), else as system.\n"
    "  system  as the checker on this machine reads its own report (Windows-1252\n"
    "          where there is no Windows).\n"
    "  N       code page N, whatever the report says: 1250, 1251, 932, ...\n"
    "\n"
    "--check (Windows) runs the diagnostic tool on this machine as the checker\n"
    "does, reads its report and prints it as above, \"computer\" and \"checked_at\"\n"
    "(UTC) in place of \"file\"; text and --summary start with \"computer:\". The\n"
    "report is removed; --keep-report copies it to FILE first. After --timeout\n"
    "(300 s) the tool is ended: \"the diagnostic tool did not finish ...\".\n"
    "--output also puts what it prints, error or not, into FILE or into\n"
    "FOLDER\\<computer>.json (an existing folder, or a name ending with \\),\n"
    "whole or not at all; a file that cannot be written stays as it was.\n"
    "\n"
    "--diff prints what changed from OLD to NEW (--json: one object): the version,\n"
    "labels, devices matched by monitor or id, list entries; --all: every label.\n"
    "Exit status 0 no change, 1 changes, 2 trouble.\n"
    "\n"
    "A file that gives no result never stops the others.\n"
    "Exit status: 0 every file (or the check) had a version, 1 any did not\n"
    "(or a copy or file asked for could not be written), 2 wrong usage.\n";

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
    std::fputs(kReportDumpUsage, out);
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
