// A stand-in for the DirectX diagnostic tool, for tests. It honours the same
// invocation ("dxdiag.exe /t <report path>", the path being everything after
// "/t " as it stands) and does what the environment it inherits asks, as
// tests/support/stand_in_tool.h says. It has no window and no console.
#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/stand_in_tool.h"
#include "tests/support/win_text.h"

namespace {

namespace stand_in = quelmora::test::stand_in;
using quelmora::Narrow;
using quelmora::UniqueFile;
using quelmora::UniqueProcess;
using quelmora::test::AppendToFile;
using quelmora::test::GetEnv;
using quelmora::test::WriteWholeFile;

std::wstring OwnPath() {
  wchar_t self[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
  return length == 0 || length >= MAX_PATH * 4 ? std::wstring() : std::wstring(self, length);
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
  lines += L"marker=" + GetEnv(stand_in::kMarker) + L"\n";
  WriteWholeFile(record, Narrow(lines));
}

// A child of this tool's own, as a real tool might start one: a copy that
// waits forever, with nothing of this one's tasks.
void StartChild(const std::wstring& child_log) {
  const std::wstring self = OwnPath();
  if (self.empty()) return;
  // The child inherits this environment: it now asks for nothing but the
  // wait (this process has read its own instructions already).
  quelmora::test::ApplyToThisProcess(stand_in::EnvironmentFor({.mode = stand_in::kHang}));
  std::wstring command = L"dxdiag.exe child";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (CreateProcessW(self.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &startup, &info)) {
    const UniqueProcess child(info);
    AppendToFile(child_log, std::to_string(info.dwProcessId) + "\n");
  }
}

std::vector<char> ReadAll(const std::wstring& path) {
  std::vector<char> bytes;
  const UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return bytes;
  char chunk[65536];
  DWORD got = 0;
  while (ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr) && got > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  return bytes;
}

// Everything after the first "/t " of the command line, as it stands.
std::wstring ReportPath() {
  const std::wstring command = GetCommandLineW();
  const size_t at = command.find(L"/t ");
  return at == std::wstring::npos ? std::wstring() : command.substr(at + 3);
}

// Tells a test that all there is to write is written.
void SignalWritten(const std::wstring& signal) {
  if (!signal.empty()) WriteWholeFile(signal, "written\n");
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  if (const std::wstring log = GetEnv(stand_in::kLog); !log.empty()) {
    AppendToFile(log, Narrow(OwnPath()) + "|" + Narrow(GetCommandLineW()) + "\n");
  }
  if (const std::wstring record = GetEnv(stand_in::kStartRecord); !record.empty()) {
    RecordStart(record);
  }

  // All instructions are read before a child is started, which changes
  // this process's environment for the child.
  const std::wstring mode = GetEnv(stand_in::kMode);
  const std::wstring delay = GetEnv(stand_in::kDelayMs);
  const std::wstring source = GetEnv(stand_in::kReport);
  const std::wstring signal = GetEnv(stand_in::kWrittenSignal);
  if (const std::wstring child_log = GetEnv(stand_in::kChildLog); !child_log.empty()) {
    StartChild(child_log);
  }
  if (mode == stand_in::kHang) Sleep(INFINITE);
  if (mode == stand_in::kNoWrite) return 0;

  if (!delay.empty()) Sleep(static_cast<DWORD>(std::stoul(delay)));
  const std::vector<char> report = ReadAll(source);
  const UniqueFile file(CreateFileW(ReportPath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return 1;
  const bool partial = mode == stand_in::kPartialHang;
  const size_t size = partial ? report.size() / 2 : report.size();
  DWORD written = 0;
  WriteFile(file.get(), report.data(), static_cast<DWORD>(size), &written, nullptr);
  if (partial) {
    FlushFileBuffers(file.get());
    SignalWritten(signal);
    Sleep(INFINITE);
  }
  SignalWritten(signal);
  return mode == stand_in::kExit259 ? 259 : 0;
}
