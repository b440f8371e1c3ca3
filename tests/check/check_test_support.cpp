#include "tests/check/check_test_support.h"

#include <fstream>
#include <sstream>

namespace quelmora::test {

namespace {

void SetEnv(const wchar_t* name, const std::wstring& value) {
  SetEnvironmentVariableW(name, value.empty() ? nullptr : value.c_str());
}

}  // namespace

std::wstring FixturePath(const char* name) {
  return Widen(std::string(QUELMORA_FIXTURE_DIR "/") + name);
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  ASSERT_TRUE(WriteWholeFile(path, bytes)) << Narrow(path);
}

std::wstring SystemToolPath() {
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
  SetEnv(L"QUELMORA_FAKE_LOG", log_path_);
  SetTool(L"write");
}

void CheckTest::TearDown() {
  controller_.FormDestroy();
  SetEnv(L"TMP", saved_tmp_);
  SetEnv(L"TEMP", saved_temp_);
  for (const wchar_t* name : {L"QUELMORA_FAKE_MODE", L"QUELMORA_FAKE_REPORT",
                              L"QUELMORA_FAKE_DELAY_MS", L"QUELMORA_FAKE_LOG"}) {
    SetEnv(name, L"");
  }
  if (!root_.empty()) RemoveTree(root_);
}

void CheckTest::UseTempDir(const std::wstring& leaf) {
  temp_dir_ = root_ + leaf + L"\\";
  CreateDirectoryW(temp_dir_.c_str(), nullptr);
  SetEnv(L"TMP", temp_dir_);
  SetEnv(L"TEMP", temp_dir_);
}

void CheckTest::SetTool(const wchar_t* mode, const char* fixture, int delay_ms) {
  SetEnv(L"QUELMORA_FAKE_MODE", mode);
  SetEnv(L"QUELMORA_FAKE_REPORT", fixture ? FixturePath(fixture) : L"");
  SetEnv(L"QUELMORA_FAKE_DELAY_MS", delay_ms ? std::to_wstring(delay_ms) : L"");
}

void CheckTest::TickUntilDone(int limit_ms) {
  for (int waited = 0; display_.timer_enabled && waited < limit_ms; waited += 50) {
    Sleep(50);
    controller_.TimerTimer();
  }
}

std::vector<std::string> CheckTest::ToolLog() const {
  std::ifstream in(Narrow(log_path_));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace quelmora::test
