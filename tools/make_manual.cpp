// Writes report-dump's manual page (roff) to standard output, from the same
// text that --help prints, so that the two never say different things.
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/report_dump.h"

namespace {

// The text as roff shows it as it stands: backslashes and hyphens escaped,
// and a line that would read as a request kept as text.
std::string Roff(std::string_view line) {
  std::string out;
  if (!line.empty() && (line[0] == '.' || line[0] == '\'')) out = "\\&";
  for (const char c : line) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

int main() {
  std::string version = quelmora::VersionLine();
  version.pop_back();  // its line end
  std::printf(".TH REPORT-DUMP 1 \"\" \"%s\" \"User Commands\"\n", Roff(version).c_str());
  std::puts(".SH NAME");
  std::puts("report\\-dump \\- reads reports saved by the DirectX Diagnostic Tool");
  // The usage lines, then the rest of the help as its description, each as
  // laid out for the terminal.
  const std::string_view usage = quelmora::kReportDumpUsage;
  bool synopsis = true;
  std::puts(".SH SYNOPSIS\n.nf");
  for (size_t start = 0; start < usage.size();) {
    const size_t end = usage.find('\n', start);
    std::string_view line = usage.substr(start, end - start);
    start = end == std::string_view::npos ? usage.size() : end + 1;
    if (synopsis && line.empty()) {
      synopsis = false;
      std::puts(".fi\n.SH DESCRIPTION\n.nf");
      continue;
    }
    if (synopsis && line.rfind("usage: ", 0) == 0) line.remove_prefix(7);
    if (synopsis) {
      while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    }
    std::puts(Roff(line).c_str());
  }
  std::puts(".fi");
  return 0;
}
