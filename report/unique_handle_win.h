// Owners of Windows kernel handles: move-only, one per kind of "no handle"
// value, so that each handle is closed exactly once.
#pragma once

#include <windows.h>

#include <utility>

namespace quelmora {

template <HANDLE (*NoHandle)()>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ~UniqueHandle() { reset(); }

  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != NoHandle(); }
  HANDLE release() { return std::exchange(handle_, NoHandle()); }
  void reset(HANDLE handle = NoHandle()) {
    if (handle_ != NoHandle()) CloseHandle(handle_);
    handle_ = handle;
  }

 private:
  HANDLE handle_ = NoHandle();
};

inline HANDLE NullHandle() {
  return nullptr;
}
inline HANDLE InvalidHandle() {
  return INVALID_HANDLE_VALUE;
}

// Process, thread and most other handles: null means none.
using UniqueKernelHandle = UniqueHandle<NullHandle>;
// CreateFileW signals failure with INVALID_HANDLE_VALUE instead.
using UniqueFileHandle = UniqueHandle<InvalidHandle>;

}  // namespace quelmora
