/*
 * Holds the wording of failed system calls to fixed texts: a known code gives a phrase, any other
 * gives its number. A code means something only together with the set it comes from, Windows' or
 * errno's, so the cases pair the two throughout. The tests start from the bare code, go on to a
 * failure that also names its call, and end with the question whether a failure means that nothing
 * was there.
 */
#include "report/base/call_failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace quelmora {
namespace {

// Short names for the tables below, where each row needs one of the two.
constexpr ErrorCodes kWindows = ErrorCodes::kWindows;
constexpr ErrorCodes kErrno = ErrorCodes::kErrno;

// The rows without a phrase fix the fallback: "Windows error" or "system error", then the code in
// decimal. Zero is treated like any unknown code, and 0xFFFFFFFF must come out as 4294967295, not
// as -1.
TEST(ErrorWords, CommonCodesInWordsOthersByTheirNumber) {
  const struct {
    ErrorCodes codes;
    std::uint32_t code;
    const char* words;
  } cases[] = {
      {kWindows, 2, "file not found"},
      {kWindows, 3, "path not found"},
      {kWindows, 5, "access denied"},
      {kWindows, 32, "in use by another program"},
      {kWindows, 1455, "not enough memory"},
      {kWindows, 225, "blocked by antivirus"},
      {kWindows, 740, "needs administrator rights"},
      {kWindows, 0, "Windows error 0"},
      {kWindows, 1234, "Windows error 1234"},
      {kWindows, 0xFFFFFFFF, "Windows error 4294967295"},
      // Windows' 13 (invalid data) is not errno's 13 (access denied).
      {kWindows, 13, "Windows error 13"},
      {kErrno, ENOENT, "file not found"},
      {kErrno, ENOTDIR, "path not found"},
      {kErrno, EACCES, "access denied"},
      {kErrno, EISDIR, "is a folder"},
      {kErrno, EIO, "disk error"},
      {kErrno, 0, "system error 0"},
      {kErrno, 9999, "system error 9999"},
  };
  for (const auto& c : cases) {
    // All rows share one expectation, so the trace adds the set and the code to a failure's
    // message; otherwise it would not tell which row broke.
    SCOPED_TRACE(testing::Message() << (c.codes == kWindows ? "Windows " : "errno ") << c.code);
    EXPECT_EQ(ErrorWords(c.codes, c.code), c.words);
  }
}

#ifdef _WIN32
// The table holds Windows' codes as numbers; here they are held against
// winerror.h's names. (MinGW's has no ERROR_VIRUS_INFECTED (225),
// ERROR_VIRUS_DELETED (226) or ERROR_ELEVATION_REQUIRED (740).)
TEST(ErrorWords, WindowsCodesByTheirNames) {
  const struct {
    DWORD code;
    const char* words;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, "file not found"},
      {ERROR_PATH_NOT_FOUND, "path not found"},
      {ERROR_TOO_MANY_OPEN_FILES, "too many open files"},
      {ERROR_ACCESS_DENIED, "access denied"},
      {ERROR_NOT_ENOUGH_MEMORY, "not enough memory"},
      {ERROR_OUTOFMEMORY, "not enough memory"},
      {ERROR_INVALID_DRIVE, "drive not found"},
      {ERROR_WRITE_PROTECT, "write-protected"},
      {ERROR_NOT_READY, "drive not ready"},
      {ERROR_CRC, "disk error"},
      {ERROR_READ_FAULT, "disk error"},
      {ERROR_SHARING_VIOLATION, "in use by another program"},
      {ERROR_LOCK_VIOLATION, "locked by another program"},
      {ERROR_HANDLE_DISK_FULL, "disk full"},
      {ERROR_BAD_NETPATH, "network path not found"},
      {ERROR_UNEXP_NET_ERR, "network error"},
      {ERROR_NETNAME_DELETED, "network connection lost"},
      {ERROR_BAD_NET_NAME, "network name not found"},
      {ERROR_INVALID_PARAMETER, "invalid parameter"},
      {ERROR_DISK_FULL, "disk full"},
      {ERROR_INVALID_NAME, "invalid name"},
      {ERROR_BAD_EXE_FORMAT, "not a valid program"},
      {ERROR_FILENAME_EXCED_RANGE, "name too long"},
      {ERROR_FILE_TOO_LARGE, "file too large"},
      {ERROR_DIRECTORY, "not a valid folder"},
      {ERROR_ACCESS_DISABLED_BY_POLICY, "blocked by policy"},
      {ERROR_NO_SYSTEM_RESOURCES, "not enough system resources"},
      {ERROR_COMMITMENT_LIMIT, "not enough memory"},
  };
  // Several names may share one phrase, such as the three that give "not enough memory", so the
  // phrase alone does not lead back to the code.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(ErrorWords(kWindows, c.code), c.words);
  }
}
#endif

// The description prefers words, while the detail always gives the number: code 2 is "file not
// found" in the one and "error 2" in the other. Without a phrase both show the number.
TEST(CallFailure, TheCallWithItsWordsOrItsNumber) {
  const CallFailure create{"CreateProcessW", kWindows, 2};
  EXPECT_EQ(DescribeCallFailure(create), "CreateProcessW: file not found");
  EXPECT_EQ(CallFailureDetail(create), "CreateProcessW, error 2");
  const CallFailure read{"read", kErrno, 9999};
  EXPECT_EQ(DescribeCallFailure(read), "read: system error 9999");
  EXPECT_EQ(CallFailureDetail(read), "read, error 9999");
  // A failure converts to bool: true with a call and a code in it, false when default-made, which
  // stands for no failure.
  EXPECT_TRUE(create);
  EXPECT_FALSE(CallFailure{});
}

TEST(CallFailure, NotFoundIsNothingAtThePathOrAMissingFolder) {
  // The last row gives errno's ENOTDIR as a Windows code and must not count as not found: the
  // number is judged within its own set. A refused access does not count either, in both sets.
  const struct {
    CallFailure failure;
    bool not_found;
  } cases[] = {
      {{"CreateFileW", kWindows, 2}, true},
      {{"CreateFileW", kWindows, 3}, true},
      {{"CreateFileW", kWindows, 5}, false},
      {{"CreateFileW", kWindows, 53}, false},
      {{"open", kErrno, ENOENT}, true},
      {{"open", kErrno, ENOTDIR}, true},
      {{"open", kErrno, EACCES}, false},
      {{"read", kErrno, EISDIR}, false},
      {{"CreateFileW", kWindows, ENOTDIR}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(DescribeCallFailure(c.failure));
    EXPECT_EQ(IsNotFound(c.failure), c.not_found);
  }
}

}  // namespace
}  // namespace quelmora
