#include "check/file_ops_win.h"

namespace quelmora {

bool FileExists(const std::wstring& path) {
  // Attributes come from the directory entry, so a file that is open or
  // locked elsewhere still counts.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<FILETIME> LastWriteTime(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  return data.ftLastWriteTime;
}

void DeleteFileQuietly(const std::wstring& path) {
  DeleteFileW(path.c_str());
}

}  // namespace quelmora
