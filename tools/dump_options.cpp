#include "tools/dump_options.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

namespace quelmora {

namespace {

constexpr ModeSet kEveryMode{true, true, true};
constexpr ModeSet kReadOnly{true, false, false};
constexpr ModeSet kReadOrCheck{true, true, false};
constexpr ModeSet kReadOrDiff{true, false, true};
constexpr ModeSet kCheckOnly{false, true, false};
constexpr ModeSet kDiffOnly{false, false, true};

std::optional<std::uint32_t> WholeNumber(std::string_view text) {
  std::uint32_t number = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (failure != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return number;
}

std::optional<CodePageChoice> ParseCodePage(std::string_view text, std::string& error) {
  if (text == "auto") return CodePageChoice::Auto();
  if (text == "system") return CodePageChoice::System();
  const std::optional<std::uint32_t> number = WholeNumber(text);
  if (!number || *number == 0 || *number > 65535) {
    error =
        "--code-page takes auto, system or a code page number, not \"" + std::string(text) + "\"";
    return std::nullopt;
  }
  if (!IsCodePageKnown(*number)) {
    error = "code page " + std::string(text) + " is not known on this system";
    return std::nullopt;
  }
  return CodePageChoice::Fixed(*number);
}

void SetFormat(DumpRequest& request, DumpFormat format) {
  if (request.format != DumpFormat::kText && request.format != format) {
    request.error = "--json and --summary cannot be used together";
    return;
  }
  request.format = format;
}

void SetMode(DumpRequest& request, DumpMode mode) {
  if (request.mode != DumpMode::kRead && request.mode != mode) {
    request.error = "--check and --diff cannot be used together";
    return;
  }
  request.mode = mode;
}

void SetCodePage(DumpRequest& request, const DumpInput& value) {
  if (const auto choice = ParseCodePage(value.shown, request.error)) request.code_page = *choice;
}

void SetTimeout(DumpRequest& request, const DumpInput& value) {
  const std::optional<std::uint32_t> seconds = WholeNumber(value.shown);
  if (!seconds || *seconds == 0) {
    request.error =
        "--timeout takes a whole number of seconds above 0, not \"" + value.shown + "\"";
    return;
  }
  request.timeout_seconds = *seconds;
}

// More than any machine has cores: a mistyped number starts no thousands of
// threads.
constexpr std::uint32_t kMostJobs = 1024;

void SetJobs(DumpRequest& request, const DumpInput& value) {
  const std::optional<std::uint32_t> jobs = WholeNumber(value.shown);
  if (!jobs || *jobs > kMostJobs) {
    request.error = "--jobs takes a number of files to read at once, 0 (one per core) to " +
                    std::to_string(kMostJobs) + ", not \"" + value.shown + "\"";
    return;
  }
  request.jobs = *jobs;
}

void SetOutput(DumpRequest& request, const DumpInput& value) {
  if (value.shown.empty()) {
    request.error = "--output takes a file or a folder, not \"\"";
    return;
  }
  request.output = true;
  request.output_target = value;
}

using Input = const DumpInput&;

void KeepReport(DumpRequest& request, const DumpInput& value) {
  request.keep_report = true;
  request.kept_report = value;
}

// Every option, in the order --help lists them.
constexpr DumpOption kOptions[] = {
    {.name = "--json",
     .modes = kEveryMode,
     .apply = [](DumpRequest& r, Input) { SetFormat(r, DumpFormat::kJson); },
     .help = "JSON Lines: one object per report, with the facts (--diff: one object)"},
    {.name = "--summary",
     .modes = kReadOrCheck,
     .apply = [](DumpRequest& r, Input) { SetFormat(r, DumpFormat::kSummary); },
     .help = "the desk's view: findings, Windows, machine, cards, default sound devices, "
             "disks, crashes, controllers"},
    {.name = "--code-page",
     .modes = kReadOrDiff,
     .value = "auto|system|N",
     .apply = SetCodePage,
     .help = "how a file without a byte-order mark is read: auto (the default) as UTF-8 or in "
             "the code page of its \"Language:\" line, system as the checker here, N in code "
             "page N"},
    {.name = "--jobs",
     .modes = kReadOnly,
     .value = "N",
     .absent_value = "0",
     .apply = SetJobs,
     .help = "reads N files at once (none or 0: one per core), output the same; give "
             "each process an output of its own"},
    {.name = "--check",
     .modes = kCheckOnly,
     .apply = [](DumpRequest& r, Input) { SetMode(r, DumpMode::kCheck); },
     .help = "(Windows) checks this machine: runs the diagnostic tool as the checker does and "
             "prints its report like a file's"},
    {.name = "--keep-report",
     .modes = kCheckOnly,
     .value = "FILE",
     .apply = KeepReport,
     .help = "copies the tool's report to FILE"},
    {.name = "--timeout",
     .modes = kCheckOnly,
     .value = "SECONDS",
     .apply = SetTimeout,
     .help = "ends the tool after SECONDS (300)"},
    {.name = "--output",
     .modes = kCheckOnly,
     .value = "FILE|FOLDER",
     .apply = SetOutput,
     .help = "also puts what is printed into FILE, or into FOLDER\\<computer>.json, whole or "
             "not at all"},
    {.name = "--diff",
     .modes = kDiffOnly,
     .apply = [](DumpRequest& r, Input) { SetMode(r, DumpMode::kDiff); },
     .help = "prints what changed from OLD to NEW"},
    {.name = "--all",
     .modes = kDiffOnly,
     .apply = [](DumpRequest& r, Input) { r.all = true; },
     .help = "every label that changed, not only the first few"},
    {.name = "--help",
     .alias = "-h",
     .modes = kEveryMode,
     .apply = [](DumpRequest& r, Input) { r.help = true; },
     .help = "prints the help: the modes, the options, the exit status"},
    {.name = "--version",
     .modes = kEveryMode,
     .apply = [](DumpRequest& r, Input) { r.version = true; },
     .help = "prints the version"},
};

// Where the words of an option's line start, and how wide a line may be.
constexpr size_t kWordsColumn = 23;
constexpr size_t kLineWidth = 80;

// "(--check) " for an option that goes with that mode alone, but for the
// mode's own option.
std::string ModeTag(const DumpOption& option) {
  const ModeSet modes = option.modes;
  if (modes.read || modes.check == modes.diff) return {};
  const std::string mode = ModeWords(modes);
  return mode == option.name ? std::string() : "(" + mode + ") ";
}

// The words from `column` on, wrapped at the line's width, each further
// line starting at kWordsColumn.
void AppendWrapped(std::string& out, size_t column, std::string_view words) {
  bool line_empty = true;
  while (!words.empty()) {
    const size_t space = words.find(' ');
    const std::string_view word = words.substr(0, space);
    words = space == std::string_view::npos ? std::string_view() : words.substr(space + 1);
    if (!line_empty && column + 1 + word.size() > kLineWidth) {
      out += '\n';
      out.append(kWordsColumn, ' ');
      column = kWordsColumn;
      line_empty = true;
    }
    if (!line_empty) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    line_empty = false;
  }
  out += '\n';
}

}  // namespace

const DumpOption* FindDumpOption(std::string_view name) {
  for (const DumpOption& option : kOptions) {
    if (option.name == name || (!option.alias.empty() && option.alias == name)) return &option;
  }
  return nullptr;
}

std::string ModeWords(const ModeSet& modes) {
  std::string words;
  auto add = [&words](bool in, std::string_view mode) {
    if (!in) return;
    if (!words.empty()) words += " or ";
    words += mode;
  };
  add(modes.read, "reading files");
  add(modes.check, "--check");
  add(modes.diff, "--diff");
  return words;
}

std::string DumpOptionLines() {
  std::string out;
  for (const DumpOption& option : kOptions) {
    std::string names = "  ";
    if (!option.alias.empty()) names.append(option.alias).append(", ");
    names += option.name;
    if (!option.absent_value.empty()) {
      names.append(" [").append(option.value).append("]");
    } else if (!option.value.empty()) {
      names.append(" ").append(option.value);
    }
    out += names;
    // Names too long for their column take a line of their own.
    if (names.size() >= kWordsColumn) {
      out += '\n';
      names.clear();
    }
    out.append(kWordsColumn - names.size(), ' ');
    AppendWrapped(out, kWordsColumn, ModeTag(option) + std::string(option.help));
  }
  return out;
}

}  // namespace quelmora
