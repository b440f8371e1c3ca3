#include "tools/dump_arguments.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "tools/dump_options.h"

namespace quelmora {

namespace {

class Parser {
 public:
  explicit Parser(const std::vector<DumpArgument>& arguments) : arguments_(arguments) {}

  DumpRequest Parse() {
    bool options = true;
    for (next_ = 0; next_ < arguments_.size() && request_.error.empty();) {
      const DumpArgument& argument = arguments_[next_++];
      if (options && argument.shown == "--") {
        options = false;
      } else if (options && argument.shown.size() > 1 && argument.shown[0] == '-') {
        Option(argument);
      } else {
        request_.inputs.push_back(Input(argument));
      }
    }
    if (request_.error.empty()) CheckModes();
    return request_;
  }

 private:
  // "4", not "4.txt" nor "": what a value that may be left out looks like.
  static bool IsDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  }

  static DumpInput Input(const DumpArgument& argument) {
    return {argument.native, argument.shown, argument.shown == "-"};
  }

  void Option(const DumpArgument& argument) {
    const std::string& given = argument.shown;
    std::string name = given;
    std::optional<std::string> inline_value;
    if (const size_t equals = given.find('=');
        given.rfind("--", 0) == 0 && equals != std::string::npos) {
      name = given.substr(0, equals);
      inline_value = given.substr(equals + 1);
    }
    const DumpOption* option = FindDumpOption(name);
    const bool takes_value = option && !option->value.empty();
    if (inline_value && !takes_value) {
      request_.error = name + " takes no value";
      return;
    }
    if (!option) {
      request_.error = "unknown option " + given;
      return;
    }
    // The value: after '=' in the same argument, in the platform's form
    // less "--name=" (the name is ASCII), or the next argument.
    DumpInput value;
    if (inline_value) {
      value = {argument.native.substr(name.size() + 1), *inline_value, false};
    } else if (!option->absent_value.empty()) {
      if (next_ < arguments_.size() && IsDigits(arguments_[next_].shown)) {
        value = Input(arguments_[next_++]);
      } else {
        value = {{}, std::string(option->absent_value), false};
      }
    } else if (takes_value) {
      if (next_ == arguments_.size()) {
        request_.error = name + " needs a value";
        return;
      }
      value = Input(arguments_[next_++]);
    }
    used_.push_back(option);
    option->apply(request_, value);
  }

  void CheckModes() {
    if (request_.help || request_.version) return;
    for (const DumpOption* option : used_) {
      if (!option->modes.Has(request_.mode)) {
        request_.error =
            std::string(option->name) + " goes with " + ModeWords(option->modes) + " only";
        return;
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
  std::vector<const DumpOption*> used_;
  DumpRequest request_;
};

}  // namespace

DumpRequest ParseDumpArguments(const std::vector<DumpArgument>& arguments) {
  return Parser(arguments).Parse();
}

}  // namespace quelmora
