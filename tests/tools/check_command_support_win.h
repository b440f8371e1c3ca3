// What the tests of report-dump --check look at from outside: the JSON
// line's members, and the processes left running.
#pragma once

#include <windows.h>

#include <tlhelp32.h>

#include <regex>
#include <string>

#include "report/base/owners_win.h"
#include "tests/support/run_program_win.h"

namespace quelmora::test {

// The processes of a name, as the system's snapshot lists them.
inline int ProcessesNamed(const wchar_t* name) {
  const UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return -1;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  int count = 0;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
       more = Process32NextW(snapshot.get(), &entry)) {
    if (_wcsicmp(entry.szExeFile, name) == 0) ++count;
  }
  return count;
}

inline bool WaitForNoProcessNamed(const wchar_t* name, int limit_ms) {
  for (int waited = 0; waited < limit_ms * TimeScale(); waited += 50) {
    if (ProcessesNamed(name) == 0) return true;
    Sleep(50);
  }
  return ProcessesNamed(name) == 0;
}

// A string member of the JSON line; "<none>" when it has none.
inline std::string Member(const std::string& json, const std::string& key) {
  const std::regex member("\"" + key + R"re(":"((?:[^"\\]|\\.)*)")re");
  std::smatch match;
  return std::regex_search(json, match, member) ? match[1].str() : "<none>";
}

}  // namespace quelmora::test
