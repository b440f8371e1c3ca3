#include "report/base/text_lines.h"

#include <stdexcept>
#include <utility>

namespace quelmora {

namespace {
// Offsets are 32-bit; refuse to grow past what they can address rather than
// wrap around silently.
void CheckFits(size_t size) {
  if (size > UINT32_MAX) throw std::length_error("text too long");
}
}  // namespace

TextLines::TextLines(std::u16string text, std::vector<std::uint32_t> ends)
    : text_(std::move(text)), ends_(std::move(ends)) {
  CheckFits(text_.size());
}

std::u16string_view TextLines::operator[](size_t index) const {
  const size_t begin = index == 0 ? 0 : ends_[index - 1];
  return std::u16string_view(text_).substr(begin, ends_[index] - begin);
}

void TextLines::Append(std::u16string_view line) {
  CheckFits(text_.size() + line.size());
  text_.append(line);
  ends_.push_back(static_cast<std::uint32_t>(text_.size()));
}

void TextLines::ExtendLast(std::u16string_view more) {
  CheckFits(text_.size() + more.size());
  text_.append(more);
  ends_.back() = static_cast<std::uint32_t>(text_.size());
}

void TextLines::RemoveLastCharacter() {
  text_.pop_back();
  ends_.back() = static_cast<std::uint32_t>(text_.size());
}

void TextLines::RemoveLast() {
  ends_.pop_back();
  text_.resize(ends_.empty() ? 0 : ends_.back());
}

}  // namespace quelmora
