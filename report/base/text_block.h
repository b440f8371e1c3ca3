// A block of text of a fixed capacity, filled and never moved, so that
// views into it stay valid while it fills. A large block takes its memory
// in large pages where the system offers them: filling a few megabytes of
// fresh memory a small page at a time costs a fault for every 4 KiB, which
// on a virtual machine takes longer than reading those megabytes.
#pragma once

#include <cstddef>
#include <string_view>

#include "report/base/memory_settings.h"

namespace quelmora {

class TextBlock {
 public:
  explicit TextBlock(size_t capacity);
  TextBlock(TextBlock&& other) noexcept;
  TextBlock& operator=(TextBlock&& other) noexcept;
  TextBlock(const TextBlock&) = delete;
  TextBlock& operator=(const TextBlock&) = delete;
  ~TextBlock();

  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  size_t room() const { return capacity_ - size_; }
  std::u16string_view view() const { return {data_, size_}; }
  // There must be room.
  void Append(std::u16string_view text);
  void Append(char16_t c) { data_[size_++] = c; }

 private:
  void Release();

  char16_t* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// The platform's memory for a block: `large` asks for large pages.
void* AllocateBlock(size_t bytes, bool large);
void FreeBlock(void* memory, size_t bytes, bool large);

}  // namespace quelmora
