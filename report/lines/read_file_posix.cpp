// Reading a whole file where POSIX calls are at hand (every build but Windows).
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include "report/lines/read_file.h"

namespace quelmora {

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

bool Fail(CallFailure* failure, std::string_view call, int code) {
  if (failure) *failure = {call, ErrorCodes::kErrno, static_cast<std::uint32_t>(code)};
  return false;
}

// Reads `fd` to its end. A regular file's size is known ahead, so its
// bytes take one buffer of that size; a pipe or a device grows one.
bool ReadAll(int fd, std::string& bytes, CallFailure* failure) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return Fail(failure, "fstat", errno);
  // A directory opens here but cannot be read; refused with read(2)'s code.
  if (S_ISDIR(info.st_mode)) return Fail(failure, "read", EISDIR);
  const bool regular = S_ISREG(info.st_mode);
  if (regular && static_cast<std::uint64_t>(info.st_size) > kMaxReportBytes) {
    return Fail(failure, "read", EFBIG);
  }
  bytes.resize(regular ? static_cast<size_t>(info.st_size) : 0);
  size_t filled = 0;
  // Read to the end rather than trusting the size: the file may change.
  for (;;) {
    if (filled == bytes.size()) {
      // The size said so far is read: look for more with a small buffer
      // before growing the big one (which would copy it whole).
      char probe[65536];
      const ssize_t got = read(fd, probe, sizeof probe);
      if (got < 0) {
        if (errno == EINTR) continue;
        return Fail(failure, "read", errno);
      }
      if (got == 0) break;
      if (bytes.size() + static_cast<size_t>(got) > kMaxReportBytes) {
        return Fail(failure, "read", EFBIG);
      }
      bytes.append(probe, static_cast<size_t>(got));
      filled = bytes.size();
      continue;
    }
    const ssize_t got = read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Fail(failure, "read", errno);
    }
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  bytes.resize(filled);
  return true;
}

}  // namespace

bool ReadFileBytes(const NativePath& path, std::string& bytes, CallFailure* failure) {
  if (failure) *failure = {};
  bytes.clear();
  FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return Fail(failure, "open", errno);
  return ReadAll(file.get(), bytes, failure);
}

bool ReadStandardInput(std::string& bytes, CallFailure* failure) {
  if (failure) *failure = {};
  bytes.clear();
  return ReadAll(STDIN_FILENO, bytes, failure);
}

}  // namespace quelmora

namespace quelmora {

FileReader::~FileReader() {
  if (handle_ >= 0 && owned_) close(static_cast<int>(handle_));
}

bool FileReader::Open(const NativePath& path, CallFailure* failure) {
  if (failure) *failure = {};
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(failure, "open", errno);
  handle_ = fd;
  struct stat info {};
  if (fstat(fd, &info) != 0) return Fail(failure, "fstat", errno);
  // A directory opens here but cannot be read; refused with read(2)'s code.
  if (S_ISDIR(info.st_mode)) return Fail(failure, "read", EISDIR);
  regular_ = S_ISREG(info.st_mode);
  if (regular_ && static_cast<std::uint64_t>(info.st_size) > kMaxReportBytes) {
    return Fail(failure, "read", EFBIG);
  }
  return true;
}

bool FileReader::OpenStandardInput(CallFailure* failure) {
  if (failure) *failure = {};
  handle_ = STDIN_FILENO;
  owned_ = false;
  regular_ = false;
  return true;
}

bool FileReader::Read(char* buffer, size_t capacity, size_t& got, CallFailure* failure) {
  got = 0;
  for (;;) {
    const ssize_t n = read(static_cast<int>(handle_), buffer, capacity);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(failure, "read", errno);
    }
    got = static_cast<size_t>(n);
    break;
  }
  read_ += got;
  if (read_ > kMaxReportBytes) return Fail(failure, "read", EFBIG);
  return true;
}

bool FileReader::Rewind(CallFailure* failure) {
  if (lseek(static_cast<int>(handle_), 0, SEEK_SET) != 0) return Fail(failure, "lseek", errno);
  read_ = 0;
  return true;
}

}  // namespace quelmora
