#include "tools/dump_arguments.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace quelmora {

namespace {

// The modes an option belongs to.
struct ModeSet {
  bool read, check, diff;
  bool Has(DumpMode mode) const {
    return mode == DumpMode::kRead ? read : mode == DumpMode::kCheck ? check : diff;
  }
};

struct OptionUse {
  std::string_view name;
  ModeSet modes;
  const char* belongs;  // said when used in another mode
};

constexpr OptionUse kOptionUses[] = {
    {"--summary", {true, true, false}, "reading files or --check"},
    {"--code-page", {true, false, true}, "reading files or --diff"},
    {"--keep-report", {false, true, false}, "--check"},
    {"--timeout", {false, true, false}, "--check"},
    {"--output", {false, true, false}, "--check"},
    {"--all", {false, false, true}, "--diff"},
};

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

class Parser {
 public:
  explicit Parser(const std::vector<DumpArgument>& arguments) : arguments_(arguments) {}

  DumpRequest Parse() {
    bool options = true;
    for (next_ = 0; next_ < arguments_.size() && request_.error.empty();) {
      const size_t at = next_++;
      const std::string& argument = arguments_[at].shown;
      if (options && argument == "--") {
        options = false;
      } else if (options && argument.size() > 1 && argument[0] == '-') {
        Option(argument);
      } else {
        request_.inputs.push_back(Input(at));
      }
    }
    if (request_.error.empty()) CheckModes();
    return request_;
  }

 private:
  DumpInput Input(size_t at) const {
    const DumpArgument& argument = arguments_[at];
    return {argument.native, argument.shown, argument.shown == "-"};
  }

  // A file named as an option's value: the next argument, or the platform's
  // own form of the one just read less "--name=".
  DumpInput PathValue(std::string_view name, const std::string& value,
                      std::optional<size_t> value_at) const {
    if (value_at) return Input(*value_at);
    const NativePath& whole = arguments_[next_ - 1].native;
    return {whole.substr(name.size() + 1), value, false};
  }

  // The value of an option: after '=' in the same argument, or the next one.
  std::optional<size_t> ValueOf(std::string_view name, std::optional<std::string>& inline_value) {
    if (inline_value) return std::nullopt;
    if (next_ == arguments_.size()) {
      request_.error = std::string(name) + " needs a value";
      return std::nullopt;
    }
    return next_++;
  }

  void Option(const std::string& argument) {
    std::string name = argument;
    std::optional<std::string> inline_value;
    if (const size_t equals = argument.find('=');
        argument.rfind("--", 0) == 0 && equals != std::string::npos) {
      name = argument.substr(0, equals);
      inline_value = argument.substr(equals + 1);
    }
    const bool takes_value = name == "--code-page" || name == "--keep-report" ||
                             name == "--timeout" || name == "--output";
    if (inline_value && !takes_value) {
      request_.error = name + " takes no value";
      return;
    }
    std::optional<size_t> value_at;
    if (takes_value) {
      value_at = ValueOf(name, inline_value);
      if (!request_.error.empty()) return;
    }
    const std::string value = inline_value ? *inline_value
                              : value_at   ? arguments_[*value_at].shown
                                           : "";
    used_.push_back(name);

    if (name == "--json") {
      SetFormat(DumpFormat::kJson);
    } else if (name == "--summary") {
      SetFormat(DumpFormat::kSummary);
    } else if (name == "--help" || name == "-h") {
      request_.help = true;
    } else if (name == "--version") {
      request_.version = true;
    } else if (name == "--check") {
      SetMode(DumpMode::kCheck);
    } else if (name == "--diff") {
      SetMode(DumpMode::kDiff);
    } else if (name == "--all") {
      request_.all = true;
    } else if (name == "--code-page") {
      if (const auto choice = ParseCodePage(value, request_.error)) request_.code_page = *choice;
    } else if (name == "--timeout") {
      const std::optional<std::uint32_t> seconds = WholeNumber(value);
      if (!seconds || *seconds == 0) {
        request_.error = "--timeout takes a whole number of seconds above 0, not \"" + value + "\"";
      } else {
        request_.timeout_seconds = *seconds;
      }
    } else if (name == "--keep-report") {
      request_.keep_report = true;
      request_.kept_report = PathValue(name, value, value_at);
    } else if (name == "--output") {
      if (value.empty()) {
        request_.error = "--output takes a file or a folder, not \"\"";
      } else {
        request_.output = true;
        request_.output_target = PathValue(name, value, value_at);
      }
    } else {
      request_.error = "unknown option " + argument;
    }
  }

  void SetFormat(DumpFormat format) {
    if (request_.format != DumpFormat::kText && request_.format != format) {
      request_.error = "--json and --summary cannot be used together";
      return;
    }
    request_.format = format;
  }

  void SetMode(DumpMode mode) {
    if (request_.mode != DumpMode::kRead && request_.mode != mode) {
      request_.error = "--check and --diff cannot be used together";
      return;
    }
    request_.mode = mode;
  }

  void CheckModes() {
    if (request_.help || request_.version) return;
    for (const std::string& name : used_) {
      for (const OptionUse& use : kOptionUses) {
        if (use.name == name && !use.modes.Has(request_.mode)) {
          request_.error = name + " goes with " + use.belongs + " only";
          return;
        }
      }
    }
    switch (request_.mode) {
      case DumpMode::kRead:
        if (request_.inputs.empty()) request_.error = "no report file given";
        break;
      case DumpMode::kCheck:
#ifndef _WIN32
        request_.error = "--check runs Windows' DirectX Diagnostic Tool: it works on Windows only";
        break;
#endif
        if (!request_.inputs.empty()) {
          request_.error = "--check reads no files: it checks this machine";
        }
        break;
      case DumpMode::kDiff:
        if (request_.inputs.size() != 2) request_.error = "--diff takes two report files";
        break;
    }
  }

  const std::vector<DumpArgument>& arguments_;
  size_t next_ = 0;
  std::vector<std::string> used_;
  DumpRequest request_;
};

}  // namespace

DumpRequest ParseDumpArguments(const std::vector<DumpArgument>& arguments) {
  return Parser(arguments).Parse();
}

}  // namespace quelmora
