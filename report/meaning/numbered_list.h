// Rewrites captured list entries ("name,field,field,...") as a numbered list:
// the numbered name on one line, the entry without its first four fields on
// the next, then an empty line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "report/base/text_lines.h"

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

// One entry of a list as the window shows it: its name (a numbered list's
// without the number) and the rest of its fields.
struct ListEntry {
  std::u16string name;
  std::u16string rest;
};

// The entries of a list the window shows, read back: a numbered list (as
// NumberedListWriter wrote it) holds "N. name", then a line of the entry's
// other fields when it has any, then an empty line; any other list, an
// entry a line, its name before its first comma.
std::vector<ListEntry> ReadListEntries(const TextLines& lines, bool numbered);

}  // namespace quelmora
