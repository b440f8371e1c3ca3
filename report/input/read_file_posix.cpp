// Reading a file where POSIX calls are at hand (every build but Windows).
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <memory>

#include "report/base/owners_posix.h"
#include "report/input/read_file.h"

namespace quelmora {

namespace {

bool Fail(CallFailure* failure, std::string_view call, int code) {
  if (failure) *failure = {call, ErrorCodes::kErrno, static_cast<std::uint32_t>(code)};
  return false;
}

}  // namespace

struct FileReader::Source {
  UniqueDescriptor owned;
  int fd = -1;
};

FileReader::FileReader() : source_(std::make_unique<Source>()) {}
FileReader::~FileReader() = default;

bool FileReader::Open(const NativePath& path, CallFailure* failure) {
  if (failure) *failure = {};
  source_->owned.reset(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!source_->owned) return Fail(failure, "open", errno);
  const int fd = source_->owned.get();
  source_->fd = fd;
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
  source_->owned.reset();
  source_->fd = STDIN_FILENO;
  regular_ = false;
  return true;
}

bool FileReader::Read(char* buffer, size_t capacity, size_t& got, CallFailure* failure) {
  got = 0;
  for (;;) {
    const ssize_t n = read(source_->fd, buffer, capacity);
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
  if (lseek(source_->fd, 0, SEEK_SET) != 0) return Fail(failure, "lseek", errno);
  read_ = 0;
  return true;
}

}  // namespace quelmora
