// Reading a whole file where POSIX calls are at hand (every build but Windows).
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "report/read_file.h"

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

bool Fail(ReadFailure* failure, ReadFailure why) {
  if (failure) *failure = why;
  return false;
}

}  // namespace

bool ReadFileBytes(const NativePath& path, std::string& bytes, ReadFailure* failure) {
  if (failure) *failure = ReadFailure::kNone;
  bytes.clear();
  FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) {
    return Fail(failure, errno == ENOENT || errno == ENOTDIR ? ReadFailure::kMissing
                                                             : ReadFailure::kUnreadable);
  }
  struct stat info {};
  if (fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return Fail(failure, ReadFailure::kUnreadable);
  }

  bytes.resize(static_cast<size_t>(info.st_size));
  size_t filled = 0;
  // Read to the end rather than trusting the size: the file may change.
  for (;;) {
    if (filled == bytes.size()) {
      // The size said so far is read: look for more with a small buffer
      // before growing the big one (which would copy it whole).
      char probe[4096];
      const ssize_t got = read(file.get(), probe, sizeof probe);
      if (got < 0) return Fail(failure, ReadFailure::kUnreadable);
      if (got == 0) break;
      bytes.append(probe, static_cast<size_t>(got));
      filled = bytes.size();
      continue;
    }
    const ssize_t got = read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0) return Fail(failure, ReadFailure::kUnreadable);
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  bytes.resize(filled);
  return true;
}

}  // namespace quelmora
