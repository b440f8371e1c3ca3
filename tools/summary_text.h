// How the summary's lines are made of a report's values: on one line,
// in valid UTF-8, the parts that are there joined.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "report/encoding/text_convert.h"

namespace quelmora {

// A value on one line: the report's own line breaks inside it become
// spaces.
inline std::string OneLine(std::string_view text) {
  std::string line = ValidUtf8(text);
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

// The parts that are not empty, `separator` between them.
inline std::string Join(std::initializer_list<std::string> parts, std::string_view separator) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += separator;
    joined += part;
  }
  return joined;
}

// `prefix` and the value on one line, or nothing for an empty value.
inline std::string Prefixed(std::string_view prefix, std::string_view value) {
  return value.empty() ? std::string() : std::string(prefix) + OneLine(value);
}

// "×3" after a name, for things alike counted; nothing for one.
inline std::string Times(size_t count) {
  return count > 1 ? " \xC3\x97" + std::to_string(count) : std::string();
}

// "1 sound device", "4 sound devices".
inline std::string Counted(size_t count, std::string_view one, std::string_view several) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : several);
}

}  // namespace quelmora
