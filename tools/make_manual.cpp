// Writes report-dump's manual page (roff) to standard output, from the same
// parts that --help prints, so that the two never say different things,
// with the details that --help leaves out to fit a screen.
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/dump_help.h"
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

// The text's lines as laid out for the terminal, in a block that roff
// does not fill.
void PutLines(std::string_view text) {
  std::puts(".nf");
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::puts(Roff(text.substr(start, end - start)).c_str());
    start = end + 1;
  }
  std::puts(".fi");
}

// The usage lines without "usage: " and their indent.
std::string Synopsis(std::string_view usage) {
  std::string lines;
  for (size_t start = 0; start < usage.size();) {
    size_t end = usage.find('\n', start);
    if (end == std::string_view::npos) end = usage.size();
    std::string_view line = usage.substr(start, end - start);
    start = end + 1;
    if (line.rfind("usage: ", 0) == 0) line.remove_prefix(7);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    lines.append(line).append("\n");
  }
  return lines;
}

}  // namespace

int main() {
  std::string version = quelmora::VersionLine();
  version.pop_back();  // its line end
  std::printf(".TH REPORT-DUMP 1 \"\" \"%s\" \"User Commands\"\n", Roff(version).c_str());
  std::puts(".SH NAME");
  std::puts("report\\-dump \\- reads reports saved by the DirectX Diagnostic Tool");
  // The parts of --help, with the details that --help leaves out.
  const quelmora::DumpHelp help = quelmora::ReportDumpHelp();
  std::puts(".SH SYNOPSIS");
  PutLines(Synopsis(help.usage));
  std::puts(".SH DESCRIPTION");
  PutLines(std::string(help.about) + "\n" + std::string(help.details));
  std::puts(".SH OPTIONS");
  PutLines(help.options);
  std::puts(".SH EXIT STATUS");
  PutLines(help.exit_status);
  return 0;
}
