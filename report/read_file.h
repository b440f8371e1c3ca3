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

// All bytes of the regular file at `path`, or nothing when it is missing, a
// directory, or cannot be opened or read. On Windows the file is shared
// with readers only, so the opening fails while a writer still holds it.
std::optional<std::string> ReadFileBytes(const NativePath& path);

}  // namespace quelmora
