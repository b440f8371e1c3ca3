// A list of small records (facts, objects, the lines and entries of a
// list) kept in chunks that are never moved: it grows by a chunk at a time,
// never copies what it holds to grow, and never holds twice its room, as a
// vector that doubles would while it moves. A record is found from its
// chunk in one step.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "report/base/memory_settings.h"

namespace quelmora {

template <typename Record>
class BlockList {
  static_assert(std::is_trivially_copyable_v<Record>);

 public:
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const Record& operator[](size_t index) const {
    return chunks_[index / kRecordsPerChunk][index % kRecordsPerChunk];
  }
  Record& operator[](size_t index) {
    return chunks_[index / kRecordsPerChunk][index % kRecordsPerChunk];
  }
  Record& back() { return (*this)[size_ - 1]; }
  const Record& back() const { return (*this)[size_ - 1]; }

  void push_back(const Record& record) {
    if (size_ % kRecordsPerChunk == 0 && size_ / kRecordsPerChunk == chunks_.size()) {
      // Not value-initialised: a chunk's memory is touched only where a
      // record is written.
      chunks_.emplace_back(new Record[kRecordsPerChunk]);
    }
    (*this)[size_++] = record;
  }
  void pop_back() { --size_; }

 private:
  std::vector<std::unique_ptr<Record[]>> chunks_;
  size_t size_ = 0;
};

}  // namespace quelmora
