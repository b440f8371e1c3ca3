// Small Win32 helpers the test and bench programs share: the environment,
// and files and folders. Their users convert text with Widen and Narrow
// (report/encoding/text_convert.h), included here for them.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "report/base/owners_win.h"
#include "report/encoding/text_convert.h"

namespace quelmora::test {

// Changes to an environment: each variable set to its value, or removed
// when the value is empty.
using EnvironmentChanges = std::vector<std::pair<std::wstring, std::wstring>>;

// Makes the changes to this process's own environment, which the programs
// it starts inherit.
inline void ApplyToThisProcess(const EnvironmentChanges& changes) {
  for (const auto& [name, value] : changes) {
    SetEnvironmentVariableW(name.c_str(), value.empty() ? nullptr : value.c_str());
  }
}

// An environment variable's value; empty when it is not set.
inline std::wstring GetEnv(const wchar_t* name) {
  std::vector<wchar_t> buffer(32768);
  const DWORD length =
      GetEnvironmentVariableW(name, buffer.data(), static_cast<DWORD>(buffer.size()));
  if (length == 0 || length >= buffer.size()) return {};
  return std::wstring(buffer.data(), length);
}

inline bool PathExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Writes `bytes` as the whole content of the file at `path`; false when
// that fails.
inline bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
  const UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  return WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

// Adds `bytes` at the end of the file at `path`, which is made when it is
// not there; others may read and write it meanwhile. False when that fails.
inline bool AppendToFile(const std::wstring& path, const std::string& bytes) {
  const UniqueFile file(CreateFileW(path.c_str(), FILE_APPEND_DATA,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  return WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

struct FolderEntry {
  std::wstring name;
  DWORD attributes;
};

// What a directory given with its trailing backslash holds, without . and ..
inline std::vector<FolderEntry> EntriesIn(const std::wstring& dir) {
  std::vector<FolderEntry> entries;
  WIN32_FIND_DATAW data;
  const UniqueFind find(FindFirstFileW((dir + L"*").c_str(), &data));
  if (!find) return entries;
  do {
    const std::wstring name = data.cFileName;
    if (name != L"." && name != L"..") entries.push_back({name, data.dwFileAttributes});
  } while (FindNextFileW(find.get(), &data));
  return entries;
}

// The names of those entries.
inline std::vector<std::wstring> FilesIn(const std::wstring& dir) {
  std::vector<std::wstring> names;
  for (FolderEntry& entry : EntriesIn(dir)) names.push_back(std::move(entry.name));
  return names;
}

}  // namespace quelmora::test
