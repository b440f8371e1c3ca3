// Reading a whole file on Windows.
#include <windows.h>
#include <algorithm>

#include "report/base/owners_win.h"
#include "report/lines/read_file.h"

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

namespace quelmora {

namespace {

HANDLE AsHandle(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

FileReader::~FileReader() {
  if (AsHandle(handle_) != INVALID_HANDLE_VALUE && owned_) CloseHandle(AsHandle(handle_));
}

bool FileReader::Open(const NativePath& path, CallFailure* failure) {
  if (failure) *failure = {};
  // Sharing with readers only: while the tool (or anyone) still has the file
  // open for writing, the open fails instead of reading a half-written report.
  // Without FILE_FLAG_BACKUP_SEMANTICS a directory cannot be opened either.
  const HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Fail(failure, "CreateFileW", GetLastError());
  handle_ = reinterpret_cast<std::intptr_t>(file);
  regular_ = GetFileType(file) == FILE_TYPE_DISK;
  if (regular_) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) return Fail(failure, "GetFileSizeEx", GetLastError());
    if (size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > kMaxReportBytes) {
      return Fail(failure, "GetFileSizeEx", ERROR_FILE_TOO_LARGE);
    }
  }
  return true;
}

bool FileReader::OpenStandardInput(CallFailure* failure) {
  if (failure) *failure = {};
  // Not owned: the handle is the process's own, closed by no one here.
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == INVALID_HANDLE_VALUE) return Fail(failure, "GetStdHandle", GetLastError());
  if (input == nullptr) return Fail(failure, "GetStdHandle", ERROR_INVALID_HANDLE);
  handle_ = reinterpret_cast<std::intptr_t>(input);
  owned_ = false;
  regular_ = false;
  return true;
}

bool FileReader::Read(char* buffer, size_t capacity, size_t& got, CallFailure* failure) {
  got = 0;
  DWORD n = 0;
  const DWORD want = static_cast<DWORD>(std::min<size_t>(capacity, 0x40000000));
  if (!ReadFile(AsHandle(handle_), buffer, want, &n, nullptr)) {
    // The writing end of a pipe closed: that is its end, not a failure.
    if (GetLastError() != ERROR_BROKEN_PIPE) return Fail(failure, "ReadFile", GetLastError());
  }
  got = n;
  read_ += got;
  if (read_ > kMaxReportBytes) return Fail(failure, "ReadFile", ERROR_FILE_TOO_LARGE);
  return true;
}

bool FileReader::Rewind(CallFailure* failure) {
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(AsHandle(handle_), start, nullptr, FILE_BEGIN)) {
    return Fail(failure, "SetFilePointerEx", GetLastError());
  }
  read_ = 0;
  return true;
}

}  // namespace quelmora
