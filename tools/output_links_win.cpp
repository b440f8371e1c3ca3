#include <windows.h>

#include <vector>

#include "report/encoding/text_convert.h"
#include "tools/output_links_win.h"

namespace quelmora {

namespace {

NativePath FullPathOf(const NativePath& path) {
  const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::vector<wchar_t> full(needed);
  const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return path;
  return {full.data(), length};
}

// Where the parts below the root begin: after "C:\", "\\server\share\",
// "\\?\C:\" or "\\?\UNC\server\share\". A root is no link anyone but the
// system or the server's administrators made.
size_t RootLength(const NativePath& full) {
  size_t begin = 0;
  size_t names = 0;  // the server and the share of a UNC path
  if (full.rfind(L"\\\\?\\UNC\\", 0) == 0) {
    begin = 8;
    names = 2;
  } else if (full.rfind(L"\\\\?\\", 0) == 0) {
    begin = 4;
  } else if (full.rfind(L"\\\\", 0) == 0) {
    begin = 2;
    names = 2;
  }
  if (names == 0) {
    return full.size() >= begin + 3 && full[begin + 1] == L':' ? begin + 3 : begin;
  }
  size_t at = begin;
  for (; names > 0; --names) {
    const size_t separator = full.find(L'\\', at);
    if (separator == NativePath::npos) return full.size();
    at = separator + 1;
  }
  return at;
}

// Whether the reparse point at `path` is a DFS namespace's link, by the tag
// that FindFirstFileW gives for it.
bool IsDfsLink(const NativePath& path) {
  WIN32_FIND_DATAW found{};
  const UniqueFind search(FindFirstFileW(path.c_str(), &found));
  return search && (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
         found.dwReserved0 == IO_REPARSE_TAG_DFS;
}

DumpTrouble KindOf(DWORD attributes) {
  return attributes & FILE_ATTRIBUTE_DIRECTORY ? DumpTrouble::kFolderIsLink
                                               : DumpTrouble::kFileIsLink;
}

}  // namespace

FoundLink FindLinkOnTheWay(const NativePath& target) {
  const NativePath full = FullPathOf(target);
  for (size_t end = RootLength(full); end <= full.size(); ++end) {
    if (end < full.size() && full[end] != L'\\') continue;
    if (end == 0 || full[end - 1] == L'\\') continue;  // a doubled separator
    const NativePath part = full.substr(0, end);
    const DWORD attributes = GetFileAttributesW(part.c_str());
    // What is not there holds no link; the calls that write say it is
    // missing.
    if (attributes == INVALID_FILE_ATTRIBUTES) break;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && !IsDfsLink(part)) {
      return {KindOf(attributes), part, "GetFileAttributesW"};
    }
  }
  return {};
}

UniqueFile HoldFolderOf(const NativePath& target, FoundLink& link) {
  const NativePath full = FullPathOf(target);
  const size_t separator = full.find_last_of(L'\\');
  if (separator == NativePath::npos) return UniqueFile();
  // A root keeps its separator: "C:" alone is the drive's current folder.
  const NativePath folder =
      full.substr(0, separator < RootLength(full) ? separator + 1 : separator);
  // FILE_LIST_DIRECTORY takes part in sharing, so that the share mode,
  // which leaves out FILE_SHARE_DELETE, holds against a rename. Other
  // machines writing into the same folder ask for no delete access, and
  // meet no conflict.
  UniqueFile held(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!held) return held;
  FILE_ATTRIBUTE_TAG_INFO info{};
  if (GetFileInformationByHandleEx(held.get(), FileAttributeTagInfo, &info, sizeof info) &&
      (info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
      info.ReparseTag != IO_REPARSE_TAG_DFS) {
    link = {DumpTrouble::kFolderIsLink, folder, "GetFileInformationByHandleEx"};
  }
  return held;
}

std::string LinkWords(const FoundLink& link) {
  return TroubleWords(link.kind, {}) + ": " + Narrow(link.path) + " (" + std::string(link.call) +
         ": a reparse point)";
}

}  // namespace quelmora
