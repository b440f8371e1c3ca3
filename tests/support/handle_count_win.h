// The number of kernel handles this process holds. GetProcessHandleCount
// answers 0 under Wine, so the system's handle table is asked instead when
// it does.
#pragma once

#include <windows.h>

#include <vector>

namespace quelmora::test {

inline DWORD OwnHandleCount() {
  DWORD count = 0;
  if (GetProcessHandleCount(GetCurrentProcess(), &count) && count > 0) return count;

  // SYSTEM_HANDLE_INFORMATION: a count, then one entry per open handle.
  struct Entry {
    ULONG owner_process_id;
    BYTE object_type;
    BYTE flags;
    USHORT handle;
    PVOID object;
    ACCESS_MASK access;
  };
  using Query = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
  const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
  if (!query) return 0;
  constexpr ULONG kSystemHandleInformation = 16;
  std::vector<BYTE> buffer(1 << 20);
  ULONG needed = 0;
  LONG status;
  while ((status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()),
                         &needed)) == static_cast<LONG>(0xC0000004)) {  // length mismatch
    buffer.resize(buffer.size() * 2);
  }
  if (status < 0) return 0;
  const ULONG entries = *reinterpret_cast<const ULONG*>(buffer.data());
  const auto* entry = reinterpret_cast<const Entry*>(buffer.data() + sizeof(ULONG_PTR));
  const DWORD self = GetCurrentProcessId();
  for (ULONG i = 0; i < entries; ++i) {
    if (entry[i].owner_process_id == self) ++count;
  }
  return count;
}

}  // namespace quelmora::test
