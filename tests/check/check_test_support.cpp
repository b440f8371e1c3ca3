#include "tests/check/check_test_support.h"

#include <fstream>
#include <sstream>

namespace quelmora::test {

std::wstring FixturePath(const char* name) {
  return Widen(std::string(QUELMORA_FIXTURE_DIR "/") + name);
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  ASSERT_TRUE(WriteWholeFile(path, bytes)) << Narrow(path);
}

std::wstring SystemToolPath() {
  // On Windows itself the test build starts the stand-in named here instead.
  const std::wstring in_place = GetEnv(stand_in::kToolInPlace);
  if (!in_place.empty()) return in_place;
  wchar_t dir[MAX_PATH];
  const UINT length = GetSystemDirectoryW(dir, MAX_PATH);
  return std::wstring(dir, length) + L"\\dxdiag.exe";
}

void CheckTest::SetUp() {
  saved_tmp_ = GetEnv(L"TMP");
  saved_temp_ = GetEnv(L"TEMP");
  root_ = TempPathFor(L"quelmora-check-" + std::to_wstring(GetCurrentProcessId()));
  ASSERT_FALSE(root_.empty()) << "no usable temporary folder";
  CreateDirectoryW(root_.c_str(), nullptr);
  log_path_ = root_ + L"tool.log";
  UseTempDir(L"temp");
  written_signal_ = root_ + L"written";
  SetTool(stand_in::kWrite);
}

void CheckTest::TearDown() {
  controller_.FormDestroy();
  ApplyToThisProcess({{L"TMP", saved_tmp_}, {L"TEMP", saved_temp_}});
  ApplyToThisProcess(stand_in::Cleared());
  if (!root_.empty()) RemoveTree(root_);
}

void CheckTest::UseTempDir(const std::wstring& leaf) {
  temp_dir_ = root_ + leaf + L"\\";
  CreateDirectoryW(temp_dir_.c_str(), nullptr);
  ApplyToThisProcess({{L"TMP", temp_dir_}, {L"TEMP", temp_dir_}});
}

void CheckTest::SetTool(const wchar_t* mode, const char* fixture, int delay_ms) {
  DeleteFileW(written_signal_.c_str());
  ApplyToThisProcess(stand_in::EnvironmentFor({.mode = mode,
                                               .report = fixture ? FixturePath(fixture) : L"",
                                               .delay_ms = delay_ms,
                                               .log = log_path_,
                                               .written_signal = written_signal_}));
}

bool CheckTest::WaitUntilWritten(int limit_ms) const {
  for (int waited = 0; waited < limit_ms; waited += 20) {
    if (PathExists(written_signal_)) return true;
    Sleep(20);
  }
  return PathExists(written_signal_);
}

void CheckTest::TickUntilDone(int limit_ms) {
  TickUntilEnded(controller_, system_, kTestTickPeriod, std::chrono::milliseconds(limit_ms));
}

std::vector<std::string> CheckTest::ToolLog() const {
  std::ifstream in(Narrow(log_path_));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace quelmora::test
