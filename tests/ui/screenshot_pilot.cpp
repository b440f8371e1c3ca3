// Walks the program through its six pages for scripts/screenshots.sh:
//
//   screenshot_pilot PROGRAM REPORT FOLDER
//
// starts PROGRAM with the stand-in tool giving REPORT after a few seconds.
// While the check runs it writes FOLDER\running.ready, holding the window's
// rectangle on the screen ("left top width height"), and waits for
// FOLDER\running.done, which the script creates once it has taken its
// picture. Then it waits for the check to end and selects each page with
// Alt+1 to Alt+6, handing over page-N.ready and page-N.done the same way.
// Finally it closes the program and writes FOLDER\finished, or
// FOLDER\failed with the reason.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "tests/support/scratch_folders.h"
#include "tests/ui/window_driver.h"
#include "ui/control_ids.h"

namespace {

using namespace quelmora;
using namespace quelmora::test;

constexpr int kLimitMs = 60000;

void WriteText(const std::wstring& path, const std::string& text) {
  WriteWholeFile(path, text);
}

bool IsCheckingStatus(const std::wstring& status) {
  return status.rfind(L"Check", 0) == 0 && status.find_first_not_of(L" .", 5) == std::wstring::npos;
}

// Hands the window's rectangle over as NAME.ready and waits for NAME.done.
bool HandOver(HWND form, const std::wstring& name) {
  RECT rect{};
  GetWindowRect(form, &rect);
  WriteText(name + L".ready", std::to_string(rect.left) + " " + std::to_string(rect.top) + " " +
                                  std::to_string(rect.right - rect.left) + " " +
                                  std::to_string(rect.bottom - rect.top) + "\n");
  return WaitUntil([&] { return PathExists(name + L".done"); }, kLimitMs);
}

int Fail(const std::wstring& folder, const std::string& reason) {
  WriteText(folder + L"\\failed", reason + "\n");
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  const std::wstring program = argv[1], report = argv[2], folder = argv[3];

  const std::wstring temp_dir = TempPathFor(L"quelmora-screenshots");
  if (temp_dir.empty()) return Fail(folder, "no usable temporary folder");
  CreateDirectoryW(temp_dir.c_str(), nullptr);

  ProgramRun run;
  // Long enough for the picture of the first page while the check runs.
  EnvironmentChanges changes =
      quelmora::test::stand_in::EnvironmentFor({.report = report, .delay_ms = 6000});
  changes.insert(changes.begin(), {{L"TMP", temp_dir}, {L"TEMP", temp_dir}});
  if (!run.Start(program, changes)) return Fail(folder, "cannot start the program");
  HWND form = run.WaitForWindow(kLimitMs);
  if (!form) return Fail(folder, "the window did not show");
  HWND tabs = run.Control(kPageControlId);
  HWND status = run.Control(kMsgLabelId);
  HWND progress = run.Control(kCheckProgressBarId);
  // A picture while the tool runs: the bar part way and a few dots.
  const bool running = WaitUntil(
      [&] {
        return IsWindowVisible(progress) && SendMessageW(progress, PBM_GETPOS, 0, 0) >= 5 &&
               TextOf(status).size() >= 9;
      },
      kLimitMs);
  if (!running) return Fail(folder, "no check runs");
  if (!HandOver(form, folder + L"\\running")) return Fail(folder, "no picture taken while running");

  // The status says "Check" before the check and is animated during it.
  const bool ended = WaitUntil(
      [&] { return !IsWindowVisible(progress) && !IsCheckingStatus(TextOf(status)); }, kLimitMs);
  if (!ended) return Fail(folder, "the check did not end");

  for (int page = 0; page < kPageCount; ++page) {
    SetForegroundWindow(form);
    if (!WaitUntil([&] { return GetForegroundWindow() == form; }, kLimitMs)) {
      return Fail(folder, "the window does not come to the front");
    }
    TypeKeys({VK_MENU}, {static_cast<WORD>('1' + page)});
    if (!WaitUntil([&] { return SendMessageW(tabs, TCM_GETCURSEL, 0, 0) == page; }, kLimitMs)) {
      return Fail(folder, "Alt+" + std::to_string(page + 1) + " selects no page");
    }
    // The page painted before the picture.
    if (!WaitUntilPainted(form))
      return Fail(folder, "page " + std::to_string(page + 1) + " does not paint");
    if (!HandOver(form, folder + L"\\page-" + std::to_wstring(page + 1))) {
      return Fail(folder, "no picture taken of page " + std::to_string(page + 1));
    }
  }

  PostMessageW(form, WM_CLOSE, 0, 0);
  DWORD exit_code = 1;
  if (!run.WaitForExit(kLimitMs, &exit_code)) return Fail(folder, "the program did not end");
  RemoveTree(temp_dir);
  WriteText(folder + L"\\finished", "exit code " + std::to_string(exit_code) + "\n");
  return 0;
}
