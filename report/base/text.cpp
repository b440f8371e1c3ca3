#include "report/base/text.h"

namespace quelmora {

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
