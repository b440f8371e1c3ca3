#include "report/base/call_failure.h"

#include <cerrno>

namespace quelmora {

namespace {

struct CodeWords {
  std::uint32_t code;
  std::string_view words;
};

// Windows' codes by their numbers, so that the table builds everywhere; the
// names are those of winerror.h. Only codes that reading or writing a file,
// naming the temporary folder or starting a program can give. The same
// words as the errno table below where the meaning is the same.
constexpr CodeWords kWindowsWords[] = {
    {2, "file not found"},                  // ERROR_FILE_NOT_FOUND
    {3, "path not found"},                  // ERROR_PATH_NOT_FOUND
    {4, "too many open files"},             // ERROR_TOO_MANY_OPEN_FILES
    {5, "access denied"},                   // ERROR_ACCESS_DENIED
    {8, "not enough memory"},               // ERROR_NOT_ENOUGH_MEMORY
    {14, "not enough memory"},              // ERROR_OUTOFMEMORY
    {15, "drive not found"},                // ERROR_INVALID_DRIVE
    {19, "write-protected"},                // ERROR_WRITE_PROTECT
    {21, "drive not ready"},                // ERROR_NOT_READY
    {23, "disk error"},                     // ERROR_CRC
    {30, "disk error"},                     // ERROR_READ_FAULT
    {32, "in use by another program"},      // ERROR_SHARING_VIOLATION
    {33, "locked by another program"},      // ERROR_LOCK_VIOLATION
    {39, "disk full"},                      // ERROR_HANDLE_DISK_FULL
    {53, "network path not found"},         // ERROR_BAD_NETPATH
    {59, "network error"},                  // ERROR_UNEXP_NET_ERR
    {64, "network connection lost"},        // ERROR_NETNAME_DELETED
    {67, "network name not found"},         // ERROR_BAD_NET_NAME
    {87, "invalid parameter"},              // ERROR_INVALID_PARAMETER
    {112, "disk full"},                     // ERROR_DISK_FULL
    {123, "invalid name"},                  // ERROR_INVALID_NAME
    {193, "not a valid program"},           // ERROR_BAD_EXE_FORMAT
    {206, "name too long"},                 // ERROR_FILENAME_EXCED_RANGE
    {223, "file too large"},                // ERROR_FILE_TOO_LARGE
    {225, "blocked by antivirus"},          // ERROR_VIRUS_INFECTED
    {226, "blocked by antivirus"},          // ERROR_VIRUS_DELETED
    {267, "not a valid folder"},            // ERROR_DIRECTORY
    {740, "needs administrator rights"},    // ERROR_ELEVATION_REQUIRED
    {1260, "blocked by policy"},            // ERROR_ACCESS_DISABLED_BY_POLICY
    {1450, "not enough system resources"},  // ERROR_NO_SYSTEM_RESOURCES
    {1455, "not enough memory"},            // ERROR_COMMITMENT_LIMIT
};

// errno's codes by their names, whose numbers differ between systems.
constexpr CodeWords kErrnoWords[] = {
    {ENOENT, "file not found"},      {ENOTDIR, "path not found"},
    {EMFILE, "too many open files"}, {ENFILE, "too many open files"},
    {EACCES, "access denied"},       {EPERM, "not permitted"},
    {ENOMEM, "not enough memory"},   {EIO, "disk error"},
    {ENXIO, "device not found"},     {ENODEV, "device not found"},
    {EINVAL, "invalid parameter"},   {EISDIR, "is a folder"},
    {ENAMETOOLONG, "name too long"}, {ELOOP, "too many symbolic links"},
    {EFBIG, "file too large"},       {EOVERFLOW, "file too large"},
};

template <size_t N>
std::string_view Find(const CodeWords (&table)[N], std::uint32_t code) {
  for (const CodeWords& entry : table) {
    if (entry.code == code) return entry.words;
  }
  return {};
}

}  // namespace

std::string ErrorWords(ErrorCodes codes, std::uint32_t code) {
  const bool windows = codes == ErrorCodes::kWindows;
  const std::string_view words = windows ? Find(kWindowsWords, code) : Find(kErrnoWords, code);
  if (!words.empty()) return std::string(words);
  return (windows ? "Windows error " : "system error ") + std::to_string(code);
}

std::string DescribeCallFailure(const CallFailure& failure) {
  return std::string(failure.call) + ": " + ErrorWords(failure.codes, failure.code);
}

std::string CallFailureDetail(const CallFailure& failure) {
  return std::string(failure.call) + ", error " + std::to_string(failure.code);
}

bool IsNotFound(const CallFailure& failure) {
  if (failure.codes == ErrorCodes::kWindows) return failure.code == 2 || failure.code == 3;
  return failure.code == static_cast<std::uint32_t>(ENOENT) ||
         failure.code == static_cast<std::uint32_t>(ENOTDIR);
}

}  // namespace quelmora
