// Reading a whole file on Windows.
#include <windows.h>

#include "report/read_file.h"

namespace quelmora {

namespace {

// The open file, closed at the end.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  // CreateFileW signals failure with INVALID_HANDLE_VALUE, not null.
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

bool Fail(ReadFailure* failure, ReadFailure why) {
  if (failure) *failure = why;
  return false;
}

}  // namespace

bool ReadFileBytes(const NativePath& path, std::string& bytes, ReadFailure* failure) {
  if (failure) *failure = ReadFailure::kNone;
  bytes.clear();
  // Sharing with readers only: while the tool (or anyone) still has the file
  // open for writing, the open fails instead of reading a half-written report.
  // Without FILE_FLAG_BACKUP_SEMANTICS a directory cannot be opened either.
  FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    return Fail(failure, error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                             ? ReadFailure::kMissing
                             : ReadFailure::kUnreadable);
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 ||
      static_cast<unsigned long long>(size.QuadPart) > 0x7FFFFFFFull) {
    return Fail(failure, ReadFailure::kUnreadable);
  }
  bytes.resize(static_cast<size_t>(size.QuadPart));
  size_t filled = 0;
  while (filled < bytes.size()) {
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(bytes.size() - filled);
    if (!ReadFile(file.get(), bytes.data() + filled, want, &got, nullptr)) {
      return Fail(failure, ReadFailure::kUnreadable);
    }
    if (got == 0) break;
    filled += got;
  }
  bytes.resize(filled);
  return true;
}

}  // namespace quelmora
