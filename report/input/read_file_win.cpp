// Reading a file on Windows.
#include <windows.h>

#include <algorithm>
#include <memory>

#include "report/base/owners_win.h"
#include "report/input/read_file.h"

namespace quelmora {

namespace {

bool Fail(CallFailure* failure, std::string_view call, DWORD code) {
  if (failure) *failure = {call, ErrorCodes::kWindows, code};
  return false;
}

}  // namespace

struct FileReader::Source {
  UniqueFile owned;
  HANDLE handle = INVALID_HANDLE_VALUE;
};

FileReader::FileReader() : source_(std::make_unique<Source>()) {}
FileReader::~FileReader() = default;

bool FileReader::Open(const NativePath& path, CallFailure* failure) {
  if (failure) *failure = {};
  // Sharing with readers only: while the tool (or anyone) still has the file
  // open for writing, the open fails instead of reading a half-written report.
  // Without FILE_FLAG_BACKUP_SEMANTICS a directory cannot be opened either.
  source_->owned.reset(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN,
                                   nullptr));
  if (!source_->owned) return Fail(failure, "CreateFileW", GetLastError());
  const HANDLE file = source_->owned.get();
  source_->handle = file;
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
  source_->owned.reset();
  source_->handle = input;
  regular_ = false;
  return true;
}

bool FileReader::Read(char* buffer, size_t capacity, size_t& got, CallFailure* failure) {
  got = 0;
  DWORD n = 0;
  const DWORD want = static_cast<DWORD>(std::min<size_t>(capacity, 0x40000000));
  if (!ReadFile(source_->handle, buffer, want, &n, nullptr)) {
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
  if (!SetFilePointerEx(source_->handle, start, nullptr, FILE_BEGIN)) {
    return Fail(failure, "SetFilePointerEx", GetLastError());
  }
  read_ = 0;
  return true;
}

}  // namespace quelmora
