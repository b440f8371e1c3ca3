// A failed system call, told on from where it failed to where it is
// reported: the call's name and the code it gave, and short words for the
// code that a support desk understands. Windows' codes and errno's are
// both known on every platform, so that the words can be tested anywhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quelmora {

// Whose numbers a code is: GetLastError's on Windows, errno's elsewhere.
enum class ErrorCodes : std::uint8_t { kWindows, kErrno };

struct CallFailure {
  std::string_view call;  // a literal: "CreateFileW", "open"; empty when none failed
  ErrorCodes codes = ErrorCodes::kWindows;
  std::uint32_t code = 0;

  explicit operator bool() const { return !call.empty(); }
  bool operator==(const CallFailure&) const = default;
};

// The code in a few words, the same on every platform: "access denied",
// "file not found". A code without words of its own is given by its
// number: "Windows error 1234", "system error 42".
std::string ErrorWords(ErrorCodes codes, std::uint32_t code);

// The call and the words: "CreateProcessW: file not found".
std::string DescribeCallFailure(const CallFailure& failure);

// The call and the code's number, for whoever looks further:
// "CreateFileW, error 32".
std::string CallFailureDetail(const CallFailure& failure);

// True when the code says that nothing is at the path, or that a folder on
// the way to it is missing.
bool IsNotFound(const CallFailure& failure);

}  // namespace quelmora
