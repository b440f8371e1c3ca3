#include "report/base/text_block.h"

#include <cstring>
#include <new>
#include <utility>

namespace quelmora {

TextBlock::TextBlock(size_t capacity) : capacity_(capacity) {
  data_ = static_cast<char16_t*>(
      AllocateBlock(capacity * sizeof(char16_t), capacity >= kLargeBlockUnits));
  if (!data_) throw std::bad_alloc();
}

TextBlock::TextBlock(TextBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

TextBlock& TextBlock::operator=(TextBlock&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

TextBlock::~TextBlock() {
  Release();
}

void TextBlock::Release() {
  if (data_) FreeBlock(data_, capacity_ * sizeof(char16_t), capacity_ >= kLargeBlockUnits);
  data_ = nullptr;
}

void TextBlock::Append(std::u16string_view text) {
  std::memcpy(data_ + size_, text.data(), text.size() * sizeof(char16_t));
  size_ += text.size();
}

}  // namespace quelmora
