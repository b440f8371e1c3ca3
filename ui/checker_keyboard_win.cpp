// The keyboard: the keys that select pages, dialog-style navigation, and
// where the focus goes when a page is hidden or the window comes back.
#include <windows.h>

#include <commctrl.h>

#include "ui/checker_forms.h"

namespace quelmora {

namespace {

using enum Control;

}  // namespace

void TCheckerForm::SelectPage(int index) {
  SendMessageW(Child(PageControl), TCM_SETCURSEL, index, 0);
  ShowWindow(Child(TabSheet(index)), SW_SHOW);
  // Hiding a window leaves the focus where it was: a control on a page
  // that goes away hands it to the tabs first, as a page control does.
  const HWND focus = GetFocus();
  for (int i = 0; i < kPageCount; ++i) {
    if (i == index) continue;
    if (focus && IsChild(Child(TabSheet(i)), focus)) SetFocus(Child(PageControl));
    ShowWindow(Child(TabSheet(i)), SW_HIDE);
  }
}

// The control that had the focus when the window was last deactivated, as
// long as it can still take it; else the tabs for one that was on a page,
// or the Close button.
HWND TCheckerForm::FocusOnActivation() const {
  if (!saved_focus_ || !IsChild(hwnd_, saved_focus_)) return Child(CloseButton);
  if (IsWindowVisible(saved_focus_) && IsWindowEnabled(saved_focus_)) return saved_focus_;
  return IsChild(Child(PageControl), saved_focus_) ? Child(PageControl) : Child(CloseButton);
}

bool TCheckerForm::PreTranslateMessage(MSG& msg) {
  if (!hwnd_ || (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd))) return false;
  // Alt+1 to Alt+6 select the pages.
  if (msg.message == WM_SYSCHAR && msg.wParam >= L'1' && msg.wParam < L'1' + kPageCount) {
    SelectPage(static_cast<int>(msg.wParam - L'1'));
    return true;
  }
  // Ctrl+Tab and Ctrl+Shift+Tab step through the pages while the focus is
  // inside the page control.
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0) {
    const HWND focus = GetFocus();
    const HWND tabs = Child(PageControl);
    if (focus && (focus == tabs || IsChild(tabs, focus))) {
      const int current = static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0));
      const int step = GetKeyState(VK_SHIFT) < 0 ? kPageCount - 1 : 1;
      SelectPage((current + step) % kPageCount);
      return true;
    }
  }
  return IsDialogMessageW(hwnd_, &msg) != FALSE;
}

}  // namespace quelmora
