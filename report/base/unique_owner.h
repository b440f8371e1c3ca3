// An owner of one handle of any platform: move-only, so that the handle is
// closed exactly once. The Windows owners (owners_win.h) and the POSIX
// ones (owners_posix.h) are made of it.
#pragma once

#include <utility>

namespace quelmora {

// `Traits` names the handle type, the value that means none, and the call
// that closes one:
//   struct Traits {
//     using Handle = ...;
//     static Handle None();
//     static void Close(Handle handle);
//   };
template <typename Traits>
class UniqueOwner {
 public:
  using Handle = typename Traits::Handle;

  UniqueOwner() = default;
  explicit UniqueOwner(Handle handle) : handle_(handle) {}
  UniqueOwner(const UniqueOwner&) = delete;
  UniqueOwner& operator=(const UniqueOwner&) = delete;
  UniqueOwner(UniqueOwner&& other) noexcept : handle_(other.release()) {}
  UniqueOwner& operator=(UniqueOwner&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ~UniqueOwner() { reset(); }

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != Traits::None(); }
  Handle release() { return std::exchange(handle_, Traits::None()); }
  void reset(Handle handle = Traits::None()) {
    if (handle_ != Traits::None()) Traits::Close(handle_);
    handle_ = handle;
  }
  // For calls that hand a new handle out through a pointer; the old one
  // is closed first.
  Handle* put() {
    reset();
    return &handle_;
  }

 private:
  Handle handle_ = Traits::None();
};

}  // namespace quelmora
