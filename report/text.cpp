#include "report/text.h"

namespace quelmora {

std::u16string_view Trim(std::u16string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlankChar(text[begin])) ++begin;
  while (end > begin && IsBlankChar(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

bool IsBlank(std::u16string_view text) {
  return Trim(text).empty();
}

std::u16string ReplaceAll(std::u16string_view text, std::u16string_view pattern,
                          std::u16string_view replacement) {
  if (pattern.empty()) return std::u16string(text);
  std::u16string result;
  result.reserve(text.size());
  size_t from = 0;
  for (size_t at = text.find(pattern); at != std::u16string_view::npos;
       at = text.find(pattern, from)) {
    result.append(text, from, at - from);
    result.append(replacement);
    from = at + pattern.size();
  }
  result.append(text, from, std::u16string_view::npos);
  return result;
}

}  // namespace quelmora
