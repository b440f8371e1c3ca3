#include "report/model/text_arena.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include "report/base/block_memory.h"

namespace quelmora {

namespace {

size_t RoundUp(size_t bytes, size_t unit) {
  return (bytes + unit - 1) / unit * unit;
}

}  // namespace

TextArena::TextArena(TextArena&& other) noexcept
    : blocks_(std::move(other.blocks_)),
      slots_(std::move(other.slots_)),
      held_(std::exchange(other.held_, 0)) {
  other.blocks_.clear();
  other.slots_.clear();
}

TextArena& TextArena::operator=(TextArena&& other) noexcept {
  if (this != &other) {
    Release();
    blocks_ = std::move(other.blocks_);
    slots_ = std::move(other.slots_);
    held_ = std::exchange(other.held_, 0);
    other.blocks_.clear();
    other.slots_.clear();
  }
  return *this;
}

TextArena::~TextArena() {
  Release();
}

void TextArena::Release() {
  for (const Block& block : blocks_) FreeBlock(block.data, block.bytes, block.large);
  blocks_.clear();
  slots_.clear();
  held_ = 0;
}

TextArena::Block TextArena::AddBlock(size_t bytes, std::uint32_t& first_at) {
  const bool large = held_ >= kSmallArenaUpTo || bytes > kSmallArenaBlockBytes;
  const size_t size = large ? RoundUp(std::max(bytes, kLargeArenaBlockBytes), kLargeArenaBlockBytes)
                            : kSmallArenaBlockBytes;
  // Offsets are 32-bit: refuse to grow past them rather than wrap.
  const size_t first = slots_.size() * kArenaSlotBytes;
  if (size > UINT32_MAX - first) throw std::length_error("report text too long");
  auto* data = static_cast<char*>(AllocateBlock(size, large));
  if (!data) throw std::bad_alloc();
  const Block block{data, size, large};
  try {
    blocks_.push_back(block);
    for (size_t at = 0; at < size; at += kArenaSlotBytes) slots_.push_back(data + at);
  } catch (...) {
    if (!blocks_.empty() && blocks_.back().data == data) blocks_.pop_back();
    FreeBlock(data, size, large);
    throw;
  }
  held_ += size;
  first_at = static_cast<std::uint32_t>(first);
  return block;
}

void TextArena::Writer::NewBlock(size_t at_least) {
  std::uint32_t first_at = 0;
  const Block block = arena_->AddBlock(at_least, first_at);
  next_ = block.data;
  end_ = block.data + block.bytes;
  next_at_ = first_at;
}

char* TextArena::Writer::Reserve(size_t size) {
  if (static_cast<size_t>(end_ - next_) < size) NewBlock(size);
  return next_;
}

Span TextArena::Writer::Commit(size_t size) {
  const Span span{next_at_, static_cast<std::uint32_t>(size)};
  next_ += size;
  next_at_ += static_cast<std::uint32_t>(size);
  return span;
}

Span TextArena::Writer::Append(std::string_view text) {
  if (text.empty()) return {};
  char* to = Reserve(text.size());
  std::memcpy(to, text.data(), text.size());
  return Commit(text.size());
}

void TextArena::Writer::Extend(Span& last, std::string_view more) {
  if (more.empty()) return;
  if (last.empty()) {
    last = Append(more);
    return;
  }
  const size_t room = static_cast<size_t>(end_ - next_);
  if (last.at + last.size == next_at_ && room >= more.size()) {
    std::memcpy(next_, more.data(), more.size());
    Commit(more.size());
    last.size += static_cast<std::uint32_t>(more.size());
    return;
  }
  // Both, whole, where there is room for them: the rest of this block, or
  // a fresh one, twice as large as they need when they alone fill more
  // than a usual block, so that a value that goes on for many lines moves
  // seldom.
  const size_t needed = last.size + more.size();
  const std::string_view old = arena_->View(last);
  if (room < needed) NewBlock(needed > kLargeArenaBlockBytes ? 2 * needed : needed);
  std::memcpy(next_, old.data(), old.size());
  std::memcpy(next_ + old.size(), more.data(), more.size());
  last = Commit(needed);
}

}  // namespace quelmora
