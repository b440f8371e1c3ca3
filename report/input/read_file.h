#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "report/base/call_failure.h"

namespace quelmora {

// A file name as the platform's file functions take it: UTF-16 on Windows,
// bytes elsewhere. (std::filesystem would do, at the price of more than half
// a megabyte in a statically linked Windows program.)
#ifdef _WIN32
using NativePath = std::wstring;
#else
using NativePath = std::string;
#endif

// More than this is refused as too large, wherever it comes from: every
// offset of the reading must fit in 32 bits.
constexpr size_t kMaxReportBytes = 0x7FFFFFFF;

// A file read a piece at a time into a buffer of the caller's, and, when it
// is a regular file, read again from its start. On Windows the file is
// shared with readers only, so the opening fails while a writer still
// holds it. Refuses more than kMaxReportBytes.
class FileReader {
 public:
  FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  ~FileReader();

  // False, with the call that failed, when it is missing (IsNotFound tells)
  // or a directory or cannot be opened.
  bool Open(const NativePath& path, CallFailure* failure = nullptr);
  // Standard input, which is read but never again.
  bool OpenStandardInput(CallFailure* failure = nullptr);
  // Reads up to `capacity` bytes into `buffer`; `got` is 0 at the end.
  bool Read(char* buffer, size_t capacity, size_t& got, CallFailure* failure = nullptr);
  // Whether the file can be read again from its start (a regular file).
  bool CanRewind() const { return regular_; }
  bool Rewind(CallFailure* failure = nullptr);

 private:
  // The platform's handle: the file's, held by its owner, or standard
  // input's, which is the process's own and closed by no one here.
  struct Source;
  std::unique_ptr<Source> source_;
  bool regular_ = false;
  std::uint64_t read_ = 0;  // bytes read since the start
};

}  // namespace quelmora
