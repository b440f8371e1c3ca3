// A list of small records (facts, objects, the lines and entries of a
// list) kept in chunks that are never moved: it grows by a chunk at a time,
// never copies what it holds to grow, and never holds twice its room, as a
// vector that doubles would while it moves. The first chunks are small and
// each is twice the one before, up to kRecordsPerChunk: a section of a few
// facts takes a few hundred bytes. A record is found from its chunk in one
// step.
#pragma once

#include <bit>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "report/base/memory_settings.h"

namespace quelmora {

template <typename Record>
class BlockList {
  static_assert(std::is_trivially_copyable_v<Record>);
  // Chunk k < kGrowing holds kFirst << k records; those after, kLargest.
  static constexpr size_t kFirst = 32;
  static constexpr size_t kGrowing = std::countr_zero(kRecordsPerChunk / kFirst);
  static constexpr size_t kLargest = kFirst << kGrowing;
  // Records in the growing chunks together.
  static constexpr size_t kInGrowing = kLargest - kFirst;
  static_assert(kLargest == kRecordsPerChunk, "chunks double up to their usual size");

 public:
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const Record& operator[](size_t index) const { return At(index); }
  Record& operator[](size_t index) { return const_cast<Record&>(At(index)); }
  Record& back() { return (*this)[size_ - 1]; }
  const Record& back() const { return (*this)[size_ - 1]; }

  void push_back(const Record& record) {
    if (size_ == capacity_) {
      const size_t k = chunks_.size();
      const size_t records = k < kGrowing ? kFirst << k : kLargest;
      // Not value-initialised: a chunk's memory is touched only where a
      // record is written.
      chunks_.emplace_back(new Record[records]);
      capacity_ += records;
    }
    const size_t index = size_++;
    const_cast<Record&>(At(index)) = record;
  }
  void pop_back() { --size_; }

 private:
  const Record& At(size_t index) const {
    if (index < kInGrowing) {
      // Chunk k starts at kFirst * (2^k - 1).
      const size_t k = std::bit_width(index / kFirst + 1) - 1;
      return chunks_[k][index - kFirst * ((size_t{1} << k) - 1)];
    }
    const size_t beyond = index - kInGrowing;
    return chunks_[kGrowing + beyond / kLargest][beyond % kLargest];
  }

  std::vector<std::unique_ptr<Record[]>> chunks_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace quelmora
