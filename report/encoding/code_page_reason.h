// Why a report's text was read in the code page it was read in.
#pragma once

#include <cstdint>

namespace quelmora {

// Why a text was read in its code page.
enum class CodePageReason : std::uint8_t {
  kNone,           // no text was read
  kByteOrderMark,  // its mark says UTF-8 or UTF-16
  kValidUtf8,      // no mark, and the bytes are valid UTF-8 with a high byte
  kLanguageLine,   // the code page of the language its "Language:" line names
  kDetector,       // a detector's second opinion overruled the language's
  kSystem,         // the system's code page
  kOption,         // the code page that --code-page named
  kNulBytes,       // UTF-16 without a mark, told by the NUL bytes in its titles' ASCII
};

}  // namespace quelmora
