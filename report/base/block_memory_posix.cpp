// Memory for the reading's blocks where POSIX calls are at hand: a large block is
// mapped on its own, on a 2 MiB boundary, and the kernel is asked to back
// it with huge pages (Linux's transparent huge pages, where they are on
// "madvise"); elsewhere, and for small blocks, the allocator's.
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

#include "report/base/memory_settings.h"
#include "report/base/block_memory.h"

namespace quelmora {

void* AllocateBlock(size_t bytes, bool large) {
  if (!large) return std::malloc(bytes);
  // Mapped larger by a huge page, then trimmed to the aligned part.
  void* raw = mmap(nullptr, bytes + kHugePageBytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
  if (aligned > start) munmap(raw, aligned - start);
  const std::uintptr_t end = start + bytes + kHugePageBytes;
  if (end > aligned + bytes)
    munmap(reinterpret_cast<void*>(aligned + bytes), end - aligned - bytes);
#ifdef MADV_HUGEPAGE
  // A hint: without huge pages the block works all the same.
  madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<void*>(aligned);
}

void FreeBlock(void* memory, size_t bytes, bool large) {
  if (!large) return std::free(memory);
  munmap(memory, bytes);
}

}  // namespace quelmora
