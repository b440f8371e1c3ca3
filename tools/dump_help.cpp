#include "tools/dump_help.h"

#include "tools/dump_options.h"

namespace quelmora {

namespace {

constexpr std::string_view kUsage =
    "usage: report-dump [--json | --summary] [--code-page auto|system|N]\n"
    "                   [--jobs [N]] [--] FILE...\n"
    "       report-dump --check [--json | --summary] [--keep-report FILE]\n"
    "                   [--timeout SECONDS] [--output FILE|FOLDER]\n"
    "       report-dump --diff [--json] [--all] [--code-page ...] OLD NEW\n"
    "       report-dump --help | --version\n";

constexpr std::string_view kAbout =
    "Reads reports saved by the DirectX Diagnostic Tool (dxdiag /t FILE) and prints\n"
    "what the checker would show for each: the DirectX version and five lists (memo1\n"
    "to memo5: debug levels, input devices, DirectShow filters, video and audio\n"
    "compressors). Files are only read; \"-\" reads standard input. A file that gives\n"
    "no result never stops the others; why goes to standard error (--json: \"reason\").\n";

// The manual page's alone: what --help leaves out to fit a screen.
constexpr std::string_view kDetails =
    "Output, UTF-8 with LF line ends:\n"
    "  (text)     \"result: ok\" or \"result: error\", \"version: ...\", then for each\n"
    "             list \"memoN: <count>\" and that many lines (memo1 the debug levels,\n"
    "             memo2 the input devices, memo3 the DirectShow filters, memo4 and\n"
    "             memo5 the video and the audio compressors); with several files,\n"
    "             each one's output follows \"file: <path as given>\".\n"
    "  --json     JSON Lines, one object per report: \"file\", \"result\", [\"reason\",]\n"
    "             [\"partial\" | \"may_be_cut\",] \"version\", the five lists, the facts\n"
    "             (\"system\", \"notes\", \"display_devices\", ..., \"directshow_categories\",\n"
    "             \"error_reports\"), \"findings\", \"code_page\" and why.\n"
    "  --summary  the desk's view, a few lines per report: the findings\n"
    "             (\"finding: problem ...\", or \"findings: none\"), the report's time,\n"
    "             Windows, the machine, DirectX, a line per card with its monitors,\n"
    "             the default sound and capture devices, disks, crashes and the\n"
    "             controllers (but mice and keyboards).\n"
    "A finding is what a desk would act on, found by a documented rule in the\n"
    "report's own data: a problem, a warning or a note, with a sentence.\n"
    "A report that is not whole says why: \"partial: ...\"; one that the rules\n"
    "cannot call whole, \"may be cut: ...\". A file of several reports gives each\n"
    "(\"position: 2 of 2\"); a quoted one is read unquoted.\n"
    "Why a file gave no result: \"the file is missing\", \"the file cannot be read\",\n"
    "\"the file holds no text\", \"the report has no version line\" or \"the file is\n"
    "not a report\", then more.\n"
    "\n"
    "--code-page: how a file without a byte-order mark is read.\n"
    "  auto    (the default) UTF-8 if its bytes are valid UTF-8, else the code\n"
    "          page of the language that its \"Language:\" line names (Russian:\n"
    "          1251, Japanese: 932, ...), else as system.\n"
    "  system  as the checker on this machine reads its own report (Windows-1252\n"
    "          where there is no Windows).\n"
    "  N       code page N, whatever the report says: 1250, 1251, 932, ...\n"
    "\n"
    "--jobs N reads N files at once, each on a thread of its own (--jobs alone or\n"
    "--jobs 0: one per core); the output is the same as one job's, in the order\n"
    "given, each file's output written in one call once its turn has come. \"-\" is\n"
    "read once, in its place. Several processes must never share one output (one\n"
    "file per process): their writes would interleave.\n"
    "\n"
    "--check (Windows) runs the diagnostic tool on this machine as the checker\n"
    "does, reads its report and prints it as above, \"computer\" and \"checked_at\"\n"
    "(UTC) in place of \"file\"; text and --summary start with \"computer:\". The\n"
    "report is removed; --keep-report copies it to FILE first. After --timeout\n"
    "(300 s) the tool is ended: \"the diagnostic tool did not finish ...\".\n"
    "--output also puts what it prints, error or not, into FILE or into\n"
    "FOLDER\\<computer>.json (an existing folder, or a name ending with \\),\n"
    "whole or not at all (an old file a reader holds is tried again for 5 s); a\n"
    "link on the way is refused; a file that cannot be written stays as it was.\n"
    "\n"
    "--diff prints what changed from OLD to NEW (--json: one object): two machines\n"
    "first, the findings new and gone, the version, labels, devices matched by\n"
    "monitor or id, list entries (several new versions in one line), DirectShow's\n"
    "categories; not white space, driver times a daylight-saving change moved, or\n"
    "what a cut NEW lacks; a drive's free space when it nears full or moves by a\n"
    "tenth of the drive. --all: every label, entry and version.\n";

constexpr std::string_view kExitStatus =
    "Exit status: 0 every file (or the check) had a version, 1 any did not (or a\n"
    "copy or file asked for could not be written), 2 wrong usage; --diff: 0 no\n"
    "change, 1 changes (what the default view shows, --all or not), 2 trouble.\n";

}  // namespace

DumpHelp ReportDumpHelp() {
  return {kUsage, kAbout, kDetails, DumpOptionLines(), kExitStatus};
}

std::string HelpText() {
  const DumpHelp help = ReportDumpHelp();
  std::string text(help.usage);
  text.append("\n").append(help.about);
  text.append("\nOptions:\n").append(help.options);
  text.append("\n").append(help.exit_status);
  text.append("\nThe manual page (man report-dump) and the README say more.\n");
  return text;
}

}  // namespace quelmora
