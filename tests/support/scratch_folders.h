// Folders the test and bench programs make for their files, and their
// removal. Removal refuses anything but a full path below a volume's root and
// never enters a linked folder: an empty path would mean the current folder,
// and under Wine the prefix's user folders and drive Z: link to the Unix
// home and root.
#pragma once

#include <windows.h>

#include <string>

#include "tests/support/win_text.h"

namespace quelmora::test {

// `leaf` and a backslash appended to the temporary folder; empty when the
// system gives no usable temporary folder.
inline std::wstring TempPathFor(const std::wstring& leaf) {
  wchar_t base[MAX_PATH + 1] = L"";
  const DWORD length = GetTempPathW(MAX_PATH + 1, base);
  if (length == 0 || length > MAX_PATH) return {};
  return std::wstring(base, length) + leaf + L"\\";
}

// Whether `dir` names a folder that may be removed with all below it: a full
// path (drive or UNC) with its trailing backslash, at least one folder below
// the volume's root, and no empty, "." or ".." part.
inline bool IsRemovableTree(const std::wstring& dir) {
  if (dir.size() < 4 || dir.back() != L'\\') return false;
  size_t rest_begin = 0;  // just past the volume's root
  if (iswalpha(dir[0]) && dir[1] == L':' && dir[2] == L'\\') {
    rest_begin = 3;
  } else if (dir.compare(0, 2, L"\\\\") == 0) {
    const size_t server_end = dir.find(L'\\', 2);
    if (server_end == std::wstring::npos || server_end == 2) return false;
    const size_t share_end = dir.find(L'\\', server_end + 1);
    if (share_end == std::wstring::npos || share_end == server_end + 1) return false;
    rest_begin = share_end + 1;
  } else {
    return false;
  }
  const std::wstring rest = dir.substr(rest_begin, dir.size() - 1 - rest_begin);
  if (rest.empty()) return false;
  size_t begin = 0;
  while (begin <= rest.size()) {
    size_t end = rest.find_first_of(L"\\/", begin);
    if (end == std::wstring::npos) end = rest.size();
    const std::wstring part = rest.substr(begin, end - begin);
    if (part.empty() || part == L"." || part == L"..") return false;
    begin = end + 1;
  }
  return true;
}

namespace detail {

// Removes what `dir` holds, then `dir`; false when anything stays.
inline bool RemoveFolderAndContents(const std::wstring& dir) {
  bool removed = true;
  for (const FolderEntry& entry : EntriesIn(dir)) {
    const std::wstring path = dir + entry.name;
    if (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      // A link leads out of the tree: it stays, and so does its folder.
      removed = false;
    } else if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) {
      removed = RemoveFolderAndContents(path + L"\\") && removed;
    } else {
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      removed = DeleteFileW(path.c_str()) && removed;
    }
  }
  return RemoveDirectoryW(dir.c_str()) && removed;
}

}  // namespace detail

// Removes the folder `dir` (as IsRemovableTree wants it) and all below it,
// read-only files included. True when it is gone; false, touching nothing,
// for a path IsRemovableTree refuses.
inline bool RemoveTree(const std::wstring& dir) {
  if (!IsRemovableTree(dir)) return false;
  return detail::RemoveFolderAndContents(dir);
}

}  // namespace quelmora::test
