// Owners of Windows handles and objects, for every part of the program and
// its tests: move-only, so that each is closed exactly once. The "no
// handle" value is part of an owner's type, as each API has its own:
// CreateFileW and FindFirstFileW say failure with INVALID_HANDLE_VALUE,
// almost everything else with null.
#pragma once

#include <windows.h>

#include <unknwn.h>

#include "report/base/unique_owner.h"

namespace quelmora {

// A handle that null means none of, closed with `close`.
template <typename H, auto close>
struct NullMeansNone {
  using Handle = H;
  static Handle None() { return nullptr; }
  static void Close(Handle handle) { close(handle); }
};

// A handle that INVALID_HANDLE_VALUE means none of, closed with `close`.
template <typename H, auto close>
struct InvalidMeansNone {
  using Handle = H;
  static Handle None() { return INVALID_HANDLE_VALUE; }
  static void Close(Handle handle) { close(handle); }
};

inline void DeleteGdiObject(HGDIOBJ object) {
  DeleteObject(object);
}
inline void ReleaseComObject(IUnknown* object) {
  object->Release();
}

// Processes, threads, jobs, pipes, events: the kernel's objects.
using UniqueKernelHandle = UniqueOwner<NullMeansNone<HANDLE, CloseHandle>>;
// What CreateFileW opens; also a Toolhelp snapshot, which fails the same
// way.
using UniqueFile = UniqueOwner<InvalidMeansNone<HANDLE, CloseHandle>>;
// A search of FindFirstFileW.
using UniqueFind = UniqueOwner<InvalidMeansNone<HANDLE, FindClose>>;
using UniqueRegistryKey = UniqueOwner<NullMeansNone<HKEY, RegCloseKey>>;
// A module loaded with LoadLibraryExW.
using UniqueModule = UniqueOwner<NullMeansNone<HMODULE, FreeLibrary>>;
// Fonts, brushes, bitmaps and regions.
using UniqueFont = UniqueOwner<NullMeansNone<HFONT, DeleteGdiObject>>;
using UniqueBrush = UniqueOwner<NullMeansNone<HBRUSH, DeleteGdiObject>>;
using UniqueBitmap = UniqueOwner<NullMeansNone<HBITMAP, DeleteGdiObject>>;
using UniqueRegion = UniqueOwner<NullMeansNone<HRGN, DeleteGdiObject>>;
// A memory device context (CreateCompatibleDC).
using UniqueMemoryDC = UniqueOwner<NullMeansNone<HDC, DeleteDC>>;
// A reference to a COM object.
template <typename Interface>
using ComOwner = UniqueOwner<NullMeansNone<Interface*, ReleaseComObject>>;

// COM on this thread for the length of a scope, in a single-threaded
// apartment; false when COM could not be started. A thread that has COM
// already in another kind of apartment keeps it, and this one uses that.
class ComApartment {
 public:
  ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ~ComApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  explicit operator bool() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

 private:
  HRESULT result_;
};

// A started process's two handles, owned together: CreateProcessW hands out
// both, and both must be closed.
struct UniqueProcess {
  UniqueProcess() = default;
  explicit UniqueProcess(const PROCESS_INFORMATION& info)
      : process(info.hProcess), thread(info.hThread) {}
  UniqueKernelHandle process;
  UniqueKernelHandle thread;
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
