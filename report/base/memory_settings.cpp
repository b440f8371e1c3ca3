#include "report/base/memory_settings.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace quelmora {

void KeepFreedMemoryForTheNextReport() {
#ifdef __GLIBC__
  // Freed memory is given back to the system only past 64 MiB at the top
  // of the heap; blocks of up to 1 MiB come from the heap, not from a
  // mapping of their own that is unmapped when freed.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

}  // namespace quelmora
