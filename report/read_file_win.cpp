// Reading a whole file on Windows.
#include <windows.h>

#include "report/read_file.h"
#include "report/unique_handle_win.h"

namespace quelmora {

std::optional<std::string> ReadFileBytes(const NativePath& path) {
  // Sharing with readers only: while the tool (or anyone) still has the file
  // open for writing, the open fails instead of reading a half-written report.
  // Without FILE_FLAG_BACKUP_SEMANTICS a directory cannot be opened either.
  UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 ||
      static_cast<unsigned long long>(size.QuadPart) > 0x7FFFFFFFull) {
    return std::nullopt;
  }
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  size_t filled = 0;
  while (filled < bytes.size()) {
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(bytes.size() - filled);
    if (!ReadFile(file.get(), bytes.data() + filled, want, &got, nullptr)) return std::nullopt;
    if (got == 0) break;
    filled += got;
  }
  bytes.resize(filled);
  return bytes;
}

}  // namespace quelmora
