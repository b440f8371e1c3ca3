// A stand-in for the DirectX diagnostic tool, for tests. It honours the same
// invocation ("dxdiag.exe /t <report path>", the path being everything after
// "/t " as it stands) and does what the environment it inherits asks:
//
//   QUELMORA_FAKE_MODE     write (default): copy the fixture to the report path
//                          nowrite: exit without writing
//                          partial-hang: write the first half, keep the file
//                                        open and wait forever
//                          hang: wait forever without writing
//                          exit259: write, then exit with code 259
//   QUELMORA_FAKE_REPORT   the fixture to copy, byte for byte
//   QUELMORA_FAKE_DELAY_MS wait this long before writing
//   QUELMORA_FAKE_LOG      append "<own path>|<command line>" to this file
//   QUELMORA_FAKE_CHILD_LOG
//                          first start a copy of this program that waits
//                          forever (and is not logged), and append its
//                          process id to this file
//   QUELMORA_FAKE_START_RECORD
//                          write what this process was started with to this
//                          file, one "name=value" line each: the startup
//                          record's flags and show state, the priority class,
//                          the current directory, whether a console is
//                          attached, whether standard output is a handle, and
//                          the value of QUELMORA_TEST_MARKER in the inherited
//                          environment
//
// It has no window and no console.
#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/win_text.h"

namespace {

using quelmora::Narrow;
using quelmora::test::GetEnv;

void AppendLine(const std::wstring& path, const std::string& line) {
  HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
}

void AppendToLog(const std::wstring& log) {
  wchar_t self[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
  AppendLine(log, Narrow(std::wstring(self, length)) + "|" + Narrow(GetCommandLineW()) + "\n");
}

void RecordStart(const std::wstring& record) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  GetStartupInfoW(&startup);
  wchar_t directory[MAX_PATH * 4] = L"";
  GetCurrentDirectoryW(MAX_PATH * 4, directory);
  std::wstring lines;
  lines += L"flags=" + std::to_wstring(startup.dwFlags) + L"\n";
  lines += L"show_window=" + std::to_wstring(startup.wShowWindow) + L"\n";
  lines += L"priority_class=" + std::to_wstring(GetPriorityClass(GetCurrentProcess())) + L"\n";
  lines += L"current_directory=" + std::wstring(directory) + L"\n";
  lines += L"console=" + std::wstring(GetConsoleWindow() ? L"yes" : L"no") + L"\n";
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  lines += L"stdout=" +
           std::wstring(output && output != INVALID_HANDLE_VALUE ? L"handle" : L"none") + L"\n";
  lines += L"marker=" + GetEnv(L"QUELMORA_TEST_MARKER") + L"\n";
  const std::string bytes = Narrow(lines);
  HANDLE file = CreateFileW(record.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

// A child of this tool's own, as a real tool might start one: a copy that
// waits forever, with nothing of this one's tasks.
void StartChild(const std::wstring& child_log) {
  wchar_t self[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
  if (length == 0 || length >= MAX_PATH * 4) return;
  SetEnvironmentVariableW(L"QUELMORA_FAKE_MODE", L"hang");
  SetEnvironmentVariableW(L"QUELMORA_FAKE_LOG", nullptr);
  SetEnvironmentVariableW(L"QUELMORA_FAKE_CHILD_LOG", nullptr);
  SetEnvironmentVariableW(L"QUELMORA_FAKE_START_RECORD", nullptr);
  std::wstring command = L"dxdiag.exe child";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &info)) {
    AppendLine(child_log, std::to_string(info.dwProcessId) + "\n");
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
  }
}

std::vector<char> ReadAll(const std::wstring& path) {
  std::vector<char> bytes;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  char chunk[65536];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  CloseHandle(file);
  return bytes;
}

// Everything after the first "/t " of the command line, as it stands.
std::wstring ReportPath() {
  const std::wstring command = GetCommandLineW();
  const size_t at = command.find(L"/t ");
  return at == std::wstring::npos ? std::wstring() : command.substr(at + 3);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  if (const std::wstring log = GetEnv(L"QUELMORA_FAKE_LOG"); !log.empty()) AppendToLog(log);
  if (const std::wstring record = GetEnv(L"QUELMORA_FAKE_START_RECORD"); !record.empty()) {
    RecordStart(record);
  }

  const std::wstring mode = GetEnv(L"QUELMORA_FAKE_MODE");
  if (const std::wstring child_log = GetEnv(L"QUELMORA_FAKE_CHILD_LOG"); !child_log.empty()) {
    StartChild(child_log);
  }
  if (mode == L"hang") Sleep(INFINITE);
  if (mode == L"nowrite") return 0;

  if (const std::wstring delay = GetEnv(L"QUELMORA_FAKE_DELAY_MS"); !delay.empty()) {
    Sleep(static_cast<DWORD>(std::stoul(delay)));
  }
  const std::vector<char> report = ReadAll(GetEnv(L"QUELMORA_FAKE_REPORT"));
  const std::wstring path = ReportPath();
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  const size_t size = mode == L"partial-hang" ? report.size() / 2 : report.size();
  DWORD written = 0;
  WriteFile(file, report.data(), static_cast<DWORD>(size), &written, nullptr);
  if (mode == L"partial-hang") {
    FlushFileBuffers(file);
    Sleep(INFINITE);
  }
  CloseHandle(file);
  return mode == L"exit259" ? 259 : 0;
}
