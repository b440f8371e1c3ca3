#pragma once

#include <optional>
#include <string>

namespace quelmora {

// A file name as the platform's file functions take it: UTF-16 on Windows,
// bytes elsewhere. (std::filesystem would do, at the price of more than half
// a megabyte in a statically linked Windows program.)
#ifdef _WIN32
using NativePath = std::wstring;
#else
using NativePath = std::string;
#endif

// Why a file gave no bytes.
enum class ReadFailure {
  kNone,
  kMissing,     // nothing at the path, or a folder on it is missing
  kUnreadable,  // there, but cannot be opened or read (a directory, say)
};

// Replaces `bytes` with all bytes of the regular file at `path`, reusing the
// room `bytes` has; false, with the reason in `failure` when given, when it
// is missing, a directory, or cannot be opened or read. On Windows the file
// is shared with readers only, so the opening fails while a writer still
// holds it.
bool ReadFileBytes(const NativePath& path, std::string& bytes, ReadFailure* failure = nullptr);

// The same as a value: the bytes, or nothing.
inline std::optional<std::string> ReadFileBytes(const NativePath& path) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return std::nullopt;
  return bytes;
}

}  // namespace quelmora
