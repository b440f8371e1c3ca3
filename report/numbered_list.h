// Rewrites captured list entries ("name,field,field,...") as a numbered list:
// the numbered name on one line, the entry without its first four fields on
// the next, then an empty line.
#pragma once

#include <string_view>

#include "report/text_lines.h"

namespace quelmora {

// The most characters an entry's number adds: up to 20 digits, ". ".
constexpr size_t kMaxNumberPrefix = 22;

class NumberedListWriter {
 public:
  explicit NumberedListWriter(TextLines& output) : output_(output) {}

  // An empty line is copied as it is and takes no number.
  void Add(std::u16string_view entry);

 private:
  TextLines& output_;
  size_t number_ = 0;
};

}  // namespace quelmora
