// Memory for the reading's blocks on Windows: the allocator's. (Large pages need a
// privilege that a program run by a person does not hold.)
#include <cstdlib>

#include "report/base/block_memory.h"

namespace quelmora {

void* AllocateBlock(size_t bytes, bool) {
  return std::malloc(bytes);
}

void FreeBlock(void* memory, size_t, bool) {
  std::free(memory);
}

}  // namespace quelmora
