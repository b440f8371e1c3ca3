#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quelmora {

// All bytes of the regular file at `path`, or nothing when it is missing, a
// directory, or cannot be opened or read. On Windows the file is shared
// with readers only, so the opening fails while a writer still holds it.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

}  // namespace quelmora
