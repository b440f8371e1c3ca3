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

bool ReplaceFileWhole(const NativePath& target, std::string_view bytes, CallFailure& failure) {
  // Windows' MoveFileExW refuses to replace a read-only file (access
  // denied), but Wine's replaces it: the refusal is made here, first and in
  // Windows' words, so that the file stays on both.
  const DWORD old = GetFileAttributesW(target.c_str());
  if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY)) {
    failure = {"MoveFileExW", ErrorCodes::kWindows, ERROR_ACCESS_DENIED};
    return false;
  }
  // GetTempFileNameW makes the file, empty, under a name no other file in
  // the folder has, so that many machines can write into one share at once.
  wchar_t made[MAX_PATH];
  if (GetTempFileNameW(FolderOf(target).c_str(), L"qrd", 0, made) == 0) {
    failure = LastError("GetTempFileNameW");
    return false;
  }
  NewFile file(made);
  {
    const UniqueFile handle(CreateFileW(file.path().c_str(), GENERIC_WRITE, 0, nullptr,
                                        TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle) {
      failure = LastError("CreateFileW");
      return false;
    }
    DWORD written = 0;
    if (!WriteFile(handle.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                   nullptr)) {
      failure = LastError("WriteFile");
      return false;
    }
    if (written != bytes.size()) {
      failure = {"WriteFile", ErrorCodes::kWindows, ERROR_DISK_FULL};
      return false;
    }
    // On the disk before it takes the old file's place: a machine that
    // stops after the move must not leave a name pointing at empty blocks.
    if (!FlushFileBuffers(handle.get())) {
      failure = LastError("FlushFileBuffers");
      return false;
    }
  }  // closed: a file still open cannot be moved
  // One step, in the same folder: the old file or the new, never neither.
  if (!MoveFileExW(file.path().c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    failure = LastError("MoveFileExW");
    return false;
  }
  file.Keep();
  return true;
}

}  // namespace quelmora
