#include "tests/ui/window_test.h"

#include <commctrl.h>

#include <algorithm>
#include <fstream>

namespace quelmora::test {

std::wstring FixturePath(const char* name) {
  return Widen(std::string(QUELMORA_FIXTURE_DIR "/") + name);
}

bool IsCheckingStatus(const std::wstring& status) {
  if (status == L"Check") return true;
  const std::wstring head = L"Check ";
  if (status.size() <= head.size() || status.size() > head.size() + 6) return false;
  if (status.compare(0, head.size(), head) != 0) return false;
  return std::all_of(status.begin() + static_cast<long>(head.size()), status.end(),
                     [](wchar_t c) { return c == L'.'; });
}

std::wstring MemoText(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const std::wstring& line : lines) text += line + L"\r\n";
  return text;
}

std::vector<std::string> FileLines(const std::wstring& path) {
  std::ifstream in(Narrow(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void WindowTest::SetUp() {
  if (UnderWine()) {
    ASSERT_FALSE(GetEnv(L"DISPLAY").empty())
        << "the window tests need an X display: run them under xvfb-run";
  }
  root_ = TempPathFor(L"quelmora-window-" + std::to_wstring(GetCurrentProcessId()));
  ASSERT_FALSE(root_.empty()) << "no usable temporary folder";
  RemoveTree(root_);
  CreateDirectoryW(root_.c_str(), nullptr);
  temp_dir_ = root_ + L"temp\\";
  CreateDirectoryW(temp_dir_.c_str(), nullptr);
  log_path_ = root_ + L"tool.log";
}

void WindowTest::TearDown() {
  run_.End();
  // Empty when SetUp stopped early: there is nothing of ours to remove.
  if (!root_.empty()) RemoveTree(root_);
}

void WindowTest::Start(const wchar_t* mode, const std::wstring& report, WORD show_command) {
  ASSERT_NO_FATAL_FAILURE(Launch(mode, report, show_command));
  if (!run_.WaitForWindow(kStartLimitMs)) {
    HWND window = run_.FindTopLevel(kCheckerFormClass);
    DWORD exit_code = STILL_ACTIVE;
    GetExitCodeProcess(run_.Process(), &exit_code);
    FAIL() << "the window did not show: "
           << (!window                   ? "there is none"
               : IsWindowVisible(window) ? "it is shown but does not answer"
                                         : "it is hidden")
           << "; the program "
           << (exit_code == STILL_ACTIVE ? "still runs"
                                         : "ended with exit code " + std::to_string(exit_code));
  }
  for (int id : {kPageControlId, kCloseButtonId, kMsgLabelId, kCheckProgressBarId}) {
    ASSERT_NE(run_.Control(id), nullptr) << "no control " << id;
  }
}

void WindowTest::Launch(const wchar_t* mode, const std::wstring& report, WORD show_command) {
  EnvironmentChanges changes =
      stand_in::EnvironmentFor({.mode = mode, .report = report, .log = log_path_});
  changes.insert(changes.begin(), {{L"TMP", temp_dir_}, {L"TEMP", temp_dir_}});
  for (const auto& change : extra_environment_) {
    std::erase_if(changes, [&](const auto& c) { return c.first == change.first; });
    changes.push_back(change);
  }
  ASSERT_TRUE(run_.Start(Widen(QUELMORA_PROGRAM), changes, show_command, program_directory_))
      << "cannot start " << QUELMORA_PROGRAM;
}

bool WindowTest::ProgressVisible() const {
  return IsWindowVisible(Child(kCheckProgressBarId)) != FALSE;
}

int WindowTest::ProgressPosition() const {
  return static_cast<int>(SendMessageW(Child(kCheckProgressBarId), PBM_GETPOS, 0, 0));
}

int WindowTest::SelectedPage() const {
  return static_cast<int>(SendMessageW(Child(kPageControlId), TCM_GETCURSEL, 0, 0));
}

std::vector<int> WindowTest::VisiblePages() const {
  std::vector<int> pages;
  for (int i = 0; i < kPageCount; ++i) {
    if (IsWindowVisible(Child(kTabSheet1Id + i))) pages.push_back(i);
  }
  return pages;
}

std::array<std::wstring, kMemoCount> WindowTest::Memos() const {
  std::array<std::wstring, kMemoCount> texts;
  for (int i = 0; i < kMemoCount; ++i) {
    texts[static_cast<size_t>(i)] = TextOf(Child(kMemo1Id + i));
  }
  return texts;
}

void WindowTest::WaitForCheckEnd() {
  // An empty status is no outcome: the window did not answer the read.
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::wstring status = Status();
        return !status.empty() && !ProgressVisible() && !IsCheckingStatus(status);
      },
      kCheckLimitMs))
      << "the check did not end; status " << Narrow(Status());
}

void WindowTest::WaitForToolRunning() {
  ASSERT_TRUE(WaitUntil([&] { return !run_.Tools().empty() && ProgressVisible(); }, kStartLimitMs))
      << "no tool started";
}

void WindowTest::BringToFront() {
  SetForegroundWindow(run_.Form());
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == run_.Form(); }, 10000));
}

void WindowTest::CloseAndExpectCleanExit() {
  PostMessageW(run_.Form(), WM_CLOSE, 0, 0);
  DWORD exit_code = 1;
  ASSERT_TRUE(run_.WaitForExit(kExitLimitMs, &exit_code)) << "the program did not end";
  EXPECT_EQ(exit_code, 0u);
}

OtherWindow::OtherWindow() {
  WNDCLASSW other_class{};
  other_class.lpfnWndProc = DefWindowProcW;
  other_class.hInstance = GetModuleHandleW(nullptr);
  other_class.lpszClassName = L"QuelmoraTestOtherWindow";
  RegisterClassW(&other_class);
  window_ = CreateWindowExW(0, other_class.lpszClassName, L"Other", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                            100, nullptr, nullptr, other_class.hInstance, nullptr);
  if (window_) ShowWindow(window_, SW_SHOWNOACTIVATE);
}

OtherWindow::~OtherWindow() {
  if (window_) DestroyWindow(window_);
}

bool OtherWindow::BringToFront() const {
  SetForegroundWindow(window_);
  return WaitUntil([&] { return GetForegroundWindow() == window_; }, 10000);
}

}  // namespace quelmora::test
