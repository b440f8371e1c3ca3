#pragma once

#include <optional>
#include <string>

#include "report/call_failure.h"

namespace quelmora {

// A file name as the platform's file functions take it: UTF-16 on Windows,
// bytes elsewhere. (std::filesystem would do, at the price of more than half
// a megabyte in a statically linked Windows program.)
#ifdef _WIN32
using NativePath = std::wstring;
#else
using NativePath = std::string;
#endif

// Replaces `bytes` with all bytes of the file at `path`, reusing the room
// `bytes` has; false, with the call that failed in `failure` when given,
// when it is missing, a directory, or cannot be opened or read (IsNotFound
// tells a missing one). A pipe or a device (/dev/stdin) is read to its end.
// On Windows the file is shared with readers only, so the opening fails
// while a writer still holds it.
bool ReadFileBytes(const NativePath& path, std::string& bytes, CallFailure* failure = nullptr);

// The same for standard input, read to its end.
bool ReadStandardInput(std::string& bytes, CallFailure* failure = nullptr);

// More than this is refused as too large, wherever it comes from: every
// offset of the reading must fit in 32 bits.
constexpr size_t kMaxReportBytes = 0x7FFFFFFF;

// The same as a value: the bytes, or nothing.
inline std::optional<std::string> ReadFileBytes(const NativePath& path) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return std::nullopt;
  return bytes;
}

}  // namespace quelmora
