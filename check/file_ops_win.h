// File services the check relies on.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace quelmora {

// True when a file (not a directory) is at `path`, also one that another
// process holds open or locked.
bool FileExists(const std::wstring& path);

// The file's last write time, or nothing when it cannot be read.
std::optional<FILETIME> LastWriteTime(const std::wstring& path);

// Deletes the file; failures are not reported.
void DeleteFileQuietly(const std::wstring& path);

}  // namespace quelmora
