// Rewrites captured list entries ("name,field,field,...") as a numbered list:
// the numbered name on one line, the entry without its first four fields on
// the next, then an empty line.
#pragma once

#include <cstddef>
#include <string_view>

#include "report/text_lines.h"

namespace quelmora {

// The most characters an entry's number adds: up to 20 digits, ". ".
constexpr size_t kMaxNumberPrefix = 22;

class NumberedListWriter {
 public:
  explicit NumberedListWriter(TextLines& output) : output_(output), number_(own_number_) {}
  // Goes on numbering from `number`, the entries written so far, which it
  // keeps counting.
  NumberedListWriter(TextLines& output, size_t& number) : output_(output), number_(number) {}

  // An empty line is copied as it is and takes no number.
  void Add(std::u16string_view entry);

 private:
  TextLines& output_;
  size_t own_number_ = 0;
  size_t& number_;
};

}  // namespace quelmora
