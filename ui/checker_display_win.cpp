// The display items of the check, shown by the window's controls.
#include <windows.h>

#include <commctrl.h>

#include <stdexcept>

#include "report/encoding/text_convert.h"
#include "report/model/list_lines.h"
#include "ui/checker_forms.h"
#include "ui/test_switches_win.h"
#include "ui/windows_call_error_win.h"

namespace quelmora {

namespace {

using enum Control;

static_assert(kMemoCount == kListCount, "one memo for each of the window's lists");

// The test build can make starting the timer fail; it fails then as SetTimer
// does when the system has no timers left.
UINT_PTR StartTimer(HWND window) {
  if (TestSwitchOn(kFailStartingTimerSwitch)) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return 0;
  }
  return SetTimer(window, kTimerId, kTimerPeriodMs, nullptr);
}

}  // namespace

void TCheckerForm::SetStatusText(std::u16string_view text) {
  SetWindowTextW(Child(MsgLabel), ToWide(text).c_str());
}

void TCheckerForm::SetProgressPosition(int position) {
  SendMessageW(Child(CheckProgressBar), PBM_SETPOS, position, 0);
}

void TCheckerForm::ShowProgress(bool visible) {
  ShowWindow(Child(CheckProgressBar), visible ? SW_SHOW : SW_HIDE);
}

void TCheckerForm::ClearSections() {
  for (int i = 0; i < kMemoCount; ++i) SetWindowTextW(Child(Memo(i)), L"");
}

void TCheckerForm::ShowReading(const Reading& reading) {
  for (size_t index = 0; index < kListCount; ++index) {
    if (index == 2 && TestSwitchOn(kFailShowingResultsSwitch)) {
      throw std::runtime_error("The results cannot be shown (a test switch says so).");
    }
    // Each line followed by a line break, as a memo holds its lines: the
    // reading's UTF-8 turned into the memo's UTF-16 here, at the window's
    // edge, exactly as it was decoded.
    std::wstring text;
    ListLines(reading, index).ForEach([&](std::string_view line) {
      AppendWideWtf8(line, text);
      text.append(L"\r\n");
    });
    SetWindowTextW(Child(Memo(static_cast<int>(index))), text.c_str());
  }
}

void TCheckerForm::EnableTimer(bool enabled) {
  if (enabled == timer_enabled_) return;
  if (enabled) {
    if (!StartTimer(hwnd_)) {
      const DWORD error = GetLastError();
      throw WindowsCallError("The check cannot be watched", "SetTimer", error);
    }
  } else {
    // Fails only for a timer that is not there, which is what is wanted.
    KillTimer(hwnd_, kTimerId);
  }
  timer_enabled_ = enabled;
}

void TCheckerForm::ProcessPendingMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // A close request: the loop ends once the running handler is done.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (!PreTranslateMessage(msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

}  // namespace quelmora
