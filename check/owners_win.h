// Owners of Windows handles and GDI objects, for the check and the window:
// move-only, so that each is closed or deleted exactly once.
#pragma once

#include <windows.h>

#include <unknwn.h>

#include <utility>

namespace quelmora {

// An owner for any kind of object where null means none and one call frees
// it: `Free` makes that call.
template <typename Handle, typename Free>
class UniqueOwner {
 public:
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
  explicit operator bool() const { return handle_ != nullptr; }
  Handle release() { return std::exchange(handle_, nullptr); }
  void reset(Handle handle = nullptr) {
    if (handle_) Free()(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_ = nullptr;
};

struct CloseKernelHandle {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
struct DeleteGdiObject {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};

// Process, thread and most other handles. (CreateFileW signals failure
// with INVALID_HANDLE_VALUE instead, so its handles need an owner of their
// own.)
using UniqueKernelHandle = UniqueOwner<HANDLE, CloseKernelHandle>;

// A reference to a COM object, released at the end.
struct ReleaseComObject {
  void operator()(IUnknown* object) const { object->Release(); }
};
template <typename Interface>
using ComOwner = UniqueOwner<Interface*, ReleaseComObject>;

// Fonts, brushes, bitmaps and regions.
using UniqueFont = UniqueOwner<HFONT, DeleteGdiObject>;
using UniqueBrush = UniqueOwner<HBRUSH, DeleteGdiObject>;
using UniqueBitmap = UniqueOwner<HBITMAP, DeleteGdiObject>;
using UniqueRegion = UniqueOwner<HRGN, DeleteGdiObject>;

// A memory device context compatible with another, deleted at the end.
class MemoryDC {
 public:
  explicit MemoryDC(HDC compatible_with) : dc_(CreateCompatibleDC(compatible_with)) {}
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  ~MemoryDC() {
    if (dc_) DeleteDC(dc_);
  }
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

// A window's device context, released when it goes out of scope.
class WindowDC {
 public:
  explicit WindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  ~WindowDC() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// Selects an object into a device context for the length of a scope.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;
  ~SelectedObject() { SelectObject(dc_, old_); }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace quelmora
