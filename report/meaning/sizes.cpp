#include "report/meaning/sizes.h"

#include <cstdio>

#include "report/base/text.h"

namespace quelmora {

std::string GigabytesOf(std::string_view value) {
  const std::string_view text = Trim(value);
  std::string number;
  size_t at = 0;
  bool point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (IsDigit(c)) {
      number.push_back(static_cast<char>(c));
    } else if (c == '.' && !point && !number.empty()) {
      point = true;
      number.push_back('.');
    } else {
      break;
    }
  }
  // A number as JSON writes one: no leading zeros ("007.5" is 7.5).
  size_t zeros = 0;
  while (zeros + 1 < number.size() && number[zeros] == '0' && number[zeros + 1] != '.') ++zeros;
  number.erase(0, zeros);
  if (number.empty() || number.back() == '.' || number.size() > 15) return {};
  const std::string_view unit = Trim(text.substr(at));
  if (unit == "GB") return number;
  double gigabytes = 0;
  if (std::sscanf(number.c_str(), "%lf", &gigabytes) != 1) return {};
  if (unit == "MB") {
    gigabytes /= 1024;
  } else if (unit == "TB") {
    gigabytes *= 1024;
  } else {
    return {};
  }
  char text_out[32];
  std::snprintf(text_out, sizeof text_out, "%.1f", gigabytes);
  return text_out;
}

}  // namespace quelmora
