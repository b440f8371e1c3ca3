// Owners of POSIX handles: a file descriptor, closed exactly once.
#pragma once

#include <unistd.h>

#include "report/base/unique_owner.h"

namespace quelmora {

// A file descriptor, which a negative number means none of.
struct DescriptorTraits {
  using Handle = int;
  static Handle None() { return -1; }
  static void Close(Handle fd) { close(fd); }
};
using UniqueDescriptor = UniqueOwner<DescriptorTraits>;

}  // namespace quelmora
