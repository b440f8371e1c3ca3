// Runs a console program as a script would: its standard output and
// standard error each to a file of their own (so that neither can fill a
// pipe and stall it), its exit code, with a deadline.
#pragma once

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/win_text.h"

namespace quelmora::test {

struct ProgramOutput {
  std::string out;
  std::string err;
  // The program's exit code; -1 when it did not end in time (it is ended
  // then), -2 when it could not be started.
  int exit_code = -1;
};

// How many times longer every wait is, for a slow machine.
inline int TimeScale() {
  const int value = _wtoi(GetEnv(L"QUELMORA_TEST_TIME_SCALE").c_str());
  return value > 1 ? value : 1;
}

inline std::string ReadWholeFile(const std::wstring& path) {
  std::ifstream in(Narrow(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// `scratch` is a folder of the caller's own, ending with a backslash, for
// the two files. Each run has files of new names: Wine may close the
// handles of a program that has ended a moment after its end is signalled,
// and the files of the run before could not be made again yet.
inline ProgramOutput RunProgram(const std::wstring& program, const std::wstring& arguments,
                                const std::wstring& scratch, int limit_ms) {
  ProgramOutput result;
  static int runs = 0;
  const std::wstring run = std::to_wstring(++runs);
  const std::wstring out_path = scratch + L"program-out-" + run + L".txt";
  const std::wstring err_path = scratch + L"program-err-" + run + L".txt";
  SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
  {
    UniqueFile out(CreateFileW(out_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable,
                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    UniqueFile err(CreateFileW(err_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable,
                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out || !err) {
      result.err = "cannot make the output files: error " + std::to_string(GetLastError());
      return result;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = out.get();
    startup.hStdError = err.get();
    std::wstring command = L"\"" + program + L"\" " + arguments;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &startup, &info)) {
      result.exit_code = -2;
      return result;
    }
    const UniqueProcess process(info);
    if (WaitForSingleObject(process.process.get(), static_cast<DWORD>(limit_ms * TimeScale())) ==
        WAIT_OBJECT_0) {
      DWORD code = 0;
      GetExitCodeProcess(process.process.get(), &code);
      result.exit_code = static_cast<int>(code);
    } else {
      TerminateProcess(process.process.get(), 1);
      WaitForSingleObject(process.process.get(), 5000);
    }
  }
  result.out = ReadWholeFile(out_path);
  result.err = ReadWholeFile(err_path);
  DeleteFileW(out_path.c_str());
  DeleteFileW(err_path.c_str());
  return result;
}

}  // namespace quelmora::test
