// Memory for the reading's blocks of text and records, from the platform.
// A large block takes its memory in large pages where the system offers
// them: filling a few megabytes of fresh memory a small page at a time
// costs a fault for every 4 KiB, which on a virtual machine takes longer
// than reading those megabytes.
#pragma once

#include <cstddef>

namespace quelmora {

// `large` asks for large pages; null when there is no memory.
void* AllocateBlock(size_t bytes, bool large);
void FreeBlock(void* memory, size_t bytes, bool large);

}  // namespace quelmora
