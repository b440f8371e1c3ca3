// An ordered list of text lines kept in one buffer.
//
// A report of a few megabytes can hold millions of tiny lines; one string
// object per line would cost several times the text itself. Here a line
// costs its characters plus one 32-bit end offset.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quelmora {

class TextLines {
 public:
  TextLines() = default;
  // Takes `text` holding the lines back to back and the end offset of each.
  TextLines(std::u16string text, std::vector<std::uint32_t> ends);

  size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::u16string_view operator[](size_t index) const;
  std::u16string_view back() const { return (*this)[size() - 1]; }

  void Append(std::u16string_view line);
  // Appends to the last line; there must be one.
  void ExtendLast(std::u16string_view more);
  // Takes the last character of the last line away; there must be one.
  void RemoveLastCharacter();
  void RemoveLast();

  // Characters of all lines together, without line ends.
  size_t TextSize() const { return text_.size(); }

 private:
  std::u16string text_;
  std::vector<std::uint32_t> ends_;
};

}  // namespace quelmora
