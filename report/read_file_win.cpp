// Reading a whole file on Windows.
#include <windows.h>

#include "report/owners_win.h"
#include "report/read_file.h"

namespace quelmora {

namespace {

bool Fail(CallFailure* failure, std::string_view call, DWORD code) {
  if (failure) *failure = {call, ErrorCodes::kWindows, code};
  return false;
}

}  // namespace

bool ReadFileBytes(const NativePath& path, std::string& bytes, CallFailure* failure) {
  if (failure) *failure = {};
  bytes.clear();
  // Sharing with readers only: while the tool (or anyone) still has the file
  // open for writing, the open fails instead of reading a half-written report.
  // Without FILE_FLAG_BACKUP_SEMANTICS a directory cannot be opened either.
  const UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return Fail(failure, "CreateFileW", GetLastError());
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) return Fail(failure, "GetFileSizeEx", GetLastError());
  // Above 2 GiB the size does not fit every count below; refused as Windows
  // refuses a file too large for what is asked of it.
  if (size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > kMaxReportBytes) {
    return Fail(failure, "GetFileSizeEx", ERROR_FILE_TOO_LARGE);
  }
  bytes.resize(static_cast<size_t>(size.QuadPart));
  size_t filled = 0;
  while (filled < bytes.size()) {
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(bytes.size() - filled);
    if (!ReadFile(file.get(), bytes.data() + filled, want, &got, nullptr)) {
      return Fail(failure, "ReadFile", GetLastError());
    }
    if (got == 0) break;
    filled += got;
  }
  bytes.resize(filled);
  return true;
}

bool ReadStandardInput(std::string& bytes, CallFailure* failure) {
  if (failure) *failure = {};
  bytes.clear();
  // Not owned: the handle is the process's own, closed by no one here.
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == INVALID_HANDLE_VALUE) return Fail(failure, "GetStdHandle", GetLastError());
  if (input == nullptr) return Fail(failure, "GetStdHandle", ERROR_INVALID_HANDLE);
  char chunk[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(input, chunk, sizeof chunk, &got, nullptr)) {
      // The writing end of a pipe closed: that is its end, not a failure.
      if (GetLastError() == ERROR_BROKEN_PIPE) break;
      return Fail(failure, "ReadFile", GetLastError());
    }
    if (got == 0) break;
    if (bytes.size() + got > kMaxReportBytes)
      return Fail(failure, "ReadFile", ERROR_FILE_TOO_LARGE);
    bytes.append(chunk, got);
  }
  return true;
}

}  // namespace quelmora
