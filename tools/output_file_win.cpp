#include <windows.h>

#include <utility>

#include "report/base/owners_win.h"
#include "report/encoding/text_convert.h"
#include "tools/output_file_win.h"

namespace quelmora {

namespace {

bool EndsWithSeparator(const NativePath& path) {
  return !path.empty() && (path.back() == L'\\' || path.back() == L'/');
}

// The folder a file is in, as GetTempFileNameW takes it: up to its last
// separator; "X:." for "X:name", which is in drive X's current folder, not
// its root; "." for a bare name.
NativePath FolderOf(const NativePath& file) {
  const size_t separator = file.find_last_of(L"\\/");
  if (separator != NativePath::npos) return file.substr(0, separator + 1);
  if (file.size() >= 2 && file[1] == L':') return file.substr(0, 2) + L".";
  return L".";
}

// A file of the caller's that goes again unless it is kept: the new file,
// from its creation until it has taken the old one's place.
class NewFile {
 public:
  explicit NewFile(NativePath path) : path_(std::move(path)) {}
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile() {
    if (!kept_) DeleteFileW(path_.c_str());
  }
  const NativePath& path() const { return path_; }
  void Keep() { kept_ = true; }

 private:
  NativePath path_;
  bool kept_ = false;
};

CallFailure LastError(std::string_view call) {
  return {call, ErrorCodes::kWindows, GetLastError()};
}

// Writes `bytes` into the new, empty file at `path`, and onto the disk.
bool WriteWhole(const NativePath& path, std::string_view bytes, CallFailure& failure) {
  const UniqueFile handle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle) {
    failure = LastError("CreateFileW");
    return false;
  }
  DWORD written = 0;
  if (!WriteFile(handle.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
    failure = LastError("WriteFile");
    return false;
  }
  if (written != bytes.size()) {
    failure = {"WriteFile", ErrorCodes::kWindows, ERROR_DISK_FULL};
    return false;
  }
  // On the disk before it takes the old file's place: a machine that stops
  // after the move must not leave a name pointing at empty blocks.
  if (!FlushFileBuffers(handle.get())) {
    failure = LastError("FlushFileBuffers");
    return false;
  }
  return true;  // closed here: a file still open cannot be moved
}

// Whether a failed move may succeed a moment later: the old file is there,
// a file and no folder, and a reader holds it open, with or without
// FILE_SHARE_DELETE (a file open even with it cannot be replaced by a
// rename: access denied).
bool HeldByAReader(const NativePath& target, DWORD error) {
  if (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION &&
      error != ERROR_ACCESS_DENIED) {
    return false;
  }
  const DWORD attributes = GetFileAttributesW(target.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Moves the new file over the old one, again every kHeldFileRetryPeriodMs
// for kHeldFileRetryMs while a reader holds the old one; then the last
// failure stands.
bool MoveOverHeldFile(const NativePath& made, const NativePath& target, CallFailure& failure) {
  const ULONGLONG give_up = GetTickCount64() + kHeldFileRetryMs;
  for (;;) {
    if (MoveFileExW(made.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return true;
    }
    failure = LastError("MoveFileExW");
    if (!HeldByAReader(target, failure.code) || GetTickCount64() >= give_up) return false;
    Sleep(kHeldFileRetryPeriodMs);
  }
}

DumpInput OutputPath(const DumpInput& given) {
  // A quoted name that ends with a backslash, "\\server\share\", arrives as
  // \\server\share" by Windows' rules for a command line, which read \" as a
  // quote (PowerShell 5.1 quotes such a name by itself when it holds a
  // space). No file name holds a quote, so the quote is that backslash.
  DumpInput path = given;
  if (!path.path.empty() && path.path.back() == L'"') {
    path.path.back() = L'\\';
    path.shown.back() = '\\';
  }
  return path;
}

}  // namespace

bool IsOutputFolder(const DumpInput& given) {
  const DumpInput path = OutputPath(given);
  if (EndsWithSeparator(path.path)) return true;
  const DWORD attributes = GetFileAttributesW(path.path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

DumpInput OutputFileFor(const DumpInput& given, std::string_view computer) {
  const DumpInput path = OutputPath(given);
  if (!IsOutputFolder(path)) return path;
  const bool separated = EndsWithSeparator(path.path);
  const std::string name = std::string(computer) + ".json";
  return {path.path + (separated ? L"" : L"\\") + Widen(name),
          path.shown + (separated ? "" : "\\") + name, false};
}

bool ReplaceFileWhole(const NativePath& target, std::string_view bytes, ReplaceFailure& failure) {
  // Nothing is made in a folder on the way to a link, nor over a file that
  // is one.
  failure.link = FindLinkOnTheWay(target);
  if (!failure.link.call.empty()) return false;
  // Held until the new file has taken the old one's place: the folder
  // stays the one just looked at.
  const UniqueFile folder = HoldFolderOf(target, failure.link);
  if (!failure.link.call.empty()) return false;
  // Windows' MoveFileExW refuses to replace a read-only file (access
  // denied), but Wine's replaces it: the refusal is made here, first and in
  // Windows' words, so that the file stays on both.
  const DWORD old = GetFileAttributesW(target.c_str());
  if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY)) {
    failure.call = {"MoveFileExW", ErrorCodes::kWindows, ERROR_ACCESS_DENIED};
    return false;
  }
  // GetTempFileNameW makes the file, empty, under a name no other file in
  // the folder has, so that many machines can write into one share at once.
  wchar_t made[MAX_PATH];
  if (GetTempFileNameW(FolderOf(target).c_str(), L"qrd", 0, made) == 0) {
    failure.call = LastError("GetTempFileNameW");
    return false;
  }
  NewFile file(made);
  if (!WriteWhole(file.path(), bytes, failure.call)) return false;
  // One step, in the same folder: the old file or the new, never neither.
  if (!MoveOverHeldFile(file.path(), target, failure.call)) return false;
  file.Keep();
  return true;
}

std::string ReplaceFailureWords(const ReplaceFailure& failure) {
  if (failure.link.call.empty()) return TroubleWords(DumpTrouble::kLineNotWritten, failure.call);
  return TroubleWords(DumpTrouble::kLineNotWritten, {}) + ": " + LinkWords(failure.link);
}

}  // namespace quelmora
