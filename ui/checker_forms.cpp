#include "ui/checker_forms.h"

#include <commctrl.h>
#include <shellapi.h>
#include <uxtheme.h>

#include <exception>
#include <utility>

#include "report/encoding/text_convert.h"
#include "ui/windows_call_error_win.h"

namespace quelmora {

namespace {

using enum Control;

// Posted at the first activation, so that the activation completes before
// the check starts.
constexpr UINT kStartCheckMessage = WM_APP + 1;
// A page asks the window to paint its background: wparam the DC, lparam
// the page.
constexpr UINT kPaintPageMessage = WM_APP + 2;

// A class that an earlier window of this process registered is there to
// use.
void RegisterWindowClass(const WNDCLASSEXW& window_class) {
  if (RegisterClassExW(&window_class)) return;
  const DWORD error = GetLastError();
  if (error != ERROR_CLASS_ALREADY_EXISTS) {
    throw WindowsCallError("The window cannot be created", "RegisterClassExW", error);
  }
}

}  // namespace

TCheckerForm::TCheckerForm(HINSTANCE instance, std::wstring home_page)
    : instance_(instance), home_page_(std::move(home_page)) {}

TCheckerForm::~TCheckerForm() {
  if (hwnd_) Close();
}

bool TCheckerForm::Create() {
  try {
    RegisterClasses();
    CreateForm();
    return true;
  } catch (const std::exception& error) {
    // No window is left to own the box.
    ShowException(error.what());
    return false;
  }
}

void TCheckerForm::RegisterClasses() {
  WNDCLASSEXW form_class{};
  form_class.cbSize = sizeof(form_class);
  form_class.lpfnWndProc = FormProc;
  form_class.hInstance = instance_;
  form_class.hIcon = LoadIconW(instance_, MAKEINTRESOURCEW(1));
  form_class.hIconSm = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                     GetSystemMetrics(SM_CXSMICON),
                                                     GetSystemMetrics(SM_CYSMICON), 0));
  form_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  form_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  form_class.lpszClassName = kCheckerFormClass;
  RegisterWindowClass(form_class);

  WNDCLASSEXW sheet_class{};
  sheet_class.cbSize = sizeof(sheet_class);
  sheet_class.lpfnWndProc = TabSheetProc;
  sheet_class.hInstance = instance_;
  sheet_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  sheet_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  sheet_class.lpszClassName = kTabSheetClass;
  RegisterWindowClass(sheet_class);
}

void TCheckerForm::CreateForm() {
  // Single fixed border with the system menu and close box only; the size
  // is set once the fonts are known.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  const HWND created =
      CreateWindowExW(WS_EX_CONTROLPARENT, kCheckerFormClass, kApplicationTitle, style,
                      CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, nullptr, nullptr, instance_, this);
  if (!created) {
    const DWORD error = GetLastError();
    // The window had a handle from WM_NCCREATE on, and is gone now.
    hwnd_ = nullptr;
    if (creation_error_) std::rethrow_exception(std::exchange(creation_error_, nullptr));
    throw WindowsCallError("The window cannot be created", "CreateWindowExW", error);
  }
}

void TCheckerForm::Show(int show_command) {
  ShowWindow(hwnd_, show_command);
  UpdateWindow(hwnd_);
}

void TCheckerForm::Close() {
  if (!hwnd_) return;
  ShowWindow(hwnd_, SW_HIDE);
  FormDestroy();
  ForgetAccessible();
  DestroyWindow(hwnd_);
  hwnd_ = nullptr;
}

LRESULT CALLBACK TCheckerForm::FormProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    static_cast<TCheckerForm*>(create->lpCreateParams)->hwnd_ = window;
  }
  auto* form = reinterpret_cast<TCheckerForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!form) return DefWindowProcW(window, message, wparam, lparam);
  return form->HandleMessage(message, wparam, lparam);
}

// The pages pass what their children tell them on to the window.
LRESULT CALLBACK TCheckerForm::TabSheetProc(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam) {
  switch (message) {
    // A page is part of the window: nothing closes it on its own.
    case WM_CLOSE:
      return 0;
    case WM_GETOBJECT:
      if (const auto* traits =
              reinterpret_cast<const AccessibleTraits*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        if (const LRESULT answer = AnswerGetObject(window, wparam, lparam, *traits)) return answer;
      }
      break;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
      return SendMessageW(GetAncestor(window, GA_ROOT), message, wparam, lparam);
    case WM_SETCURSOR:
      if (SendMessageW(GetAncestor(window, GA_ROOT), message, wparam, lparam)) return TRUE;
      break;
    // Themed controls have their parent paint behind them with these.
    case WM_ERASEBKGND:
      SendMessageW(GetAncestor(window, GA_ROOT), kPaintPageMessage, wparam,
                   reinterpret_cast<LPARAM>(window));
      return TRUE;
    case WM_PRINTCLIENT:
      SendMessageW(GetAncestor(window, GA_ROOT), kPaintPageMessage, wparam,
                   reinterpret_cast<LPARAM>(window));
      return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// No exception may unwind through the system's frames: one that escapes a
// handler is shown in a message box, as the rest of the program goes on.
LRESULT TCheckerForm::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  try {
    return Dispatch(message, wparam, lparam);
  } catch (const std::exception& error) {
    ShowException(error.what());
  } catch (...) {
    ShowException("Unknown error");
  }
  return 0;
}

void TCheckerForm::ShowException(const char* what) {
  // The box is modal to the window, which stays disabled while it is open.
  MessageBoxW(hwnd_, Widen(what).c_str(), kApplicationTitle, MB_OK | MB_ICONERROR);
}

LRESULT TCheckerForm::Dispatch(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate();
    case WM_ACTIVATE:
      OnActivate(wparam);
      return 0;
    case kStartCheckMessage:
      FormActivate();
      return 0;
    case WM_TIMER:
      if (wparam == kTimerId) TimerTimer();
      return 0;
    case WM_COMMAND:
      return OnCommand(wparam, lparam);
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<const NMHDR*>(lparam));
    case WM_CTLCOLORSTATIC:
      return OnColorStatic(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
    case kPaintPageMessage:
      PaintPage(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
      return 0;
    case WM_THEMECHANGED:
    case WM_SYSCOLORCHANGE:
      OnThemeChanged();
      break;
    case WM_SETTINGCHANGE:
      if (wparam == SPI_SETHIGHCONTRAST) OnThemeChanged();
      break;
    case WM_SETCURSOR:
      if (OnSetCursor(reinterpret_cast<HWND>(wparam))) return TRUE;
      break;
    case WM_CLOSE:
      PostQuitMessage(0);
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      OnEndSession(wparam != FALSE);
      return 0;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

// ---------------------------------------------------------------------------
// Handlers

// A window without all of its components is no window to show: what fails
// here makes the window's creation fail (-1), and Create tells the user.
LRESULT TCheckerForm::OnCreate() {
  try {
    CreateFonts();
    CreateComponents();
    PlaceComponents();
    MakeAccessible();
    FormCreate();
    return 0;
  } catch (...) {
    creation_error_ = std::current_exception();
    return -1;
  }
}

void TCheckerForm::FormCreate() {
  SelectPage(0);
  // The check's report path and version start empty (the controller's own).
}

void TCheckerForm::OnActivate(WPARAM wparam) {
  if (LOWORD(wparam) == WA_INACTIVE) {
    saved_focus_ = GetFocus();
    return;
  }
  SetFocus(FocusOnActivation());
  // The check starts at the first activation of a window that is not
  // minimised, once; posted so that the activation completes first.
  if (!activated_once_ && !HIWORD(wparam)) {
    activated_once_ = true;
    PostMessageW(hwnd_, kStartCheckMessage, 0, 0);
  }
}

void TCheckerForm::FormActivate() {
  controller_.StartCheck();
}

void TCheckerForm::TimerTimer() {
  controller_.TimerTimer();
}

void TCheckerForm::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  EnableTimer(false);
  controller_.FormDestroy();
}

void TCheckerForm::CloseButtonClick() {
  PostMessageW(hwnd_, WM_CLOSE, 0, 0);
}

// A failure to open the page escapes this handler: the window's handler
// boundary (HandleMessage) shows it in a box, and the check goes on.
void TCheckerForm::HomeLabelClick() {
  const std::wstring url = L"http://" + home_page_;
  // Above 32 on success; else an error code of its own kind.
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(hwnd_, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result <= 32) {
    throw WindowsCallError("The home page cannot be opened", "ShellExecuteW",
                           static_cast<DWORD>(result));
  }
}

LRESULT TCheckerForm::OnCommand(WPARAM wparam, LPARAM) {
  const int id = LOWORD(wparam);
  const int code = HIWORD(wparam);
  if (id == IdOf(CloseButton) && code == BN_CLICKED) CloseButtonClick();
  if (id == IdOf(HomeLabel) && code == STN_CLICKED) HomeLabelClick();
  return 0;
}

LRESULT TCheckerForm::OnNotify(const NMHDR& header) {
  if (header.hwndFrom == Child(PageControl) && header.code == TCN_SELCHANGE) {
    SelectPage(static_cast<int>(SendMessageW(Child(PageControl), TCM_GETCURSEL, 0, 0)));
  }
  return 0;
}

LRESULT TCheckerForm::OnColorStatic(HDC dc, HWND control) {
  // Read-only memos keep the window colour, as editable ones have.
  for (int i = 0; i < kMemoCount; ++i) {
    if (control == Child(Memo(i))) {
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
  }
  // Labels and the group box on a page show the page's background.
  const HWND parent = GetParent(control);
  bool on_page = false;
  for (int i = 0; i < kPageCount; ++i) on_page = on_page || parent == Child(TabSheet(i));
  if (on_page) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
    if (HBRUSH brush = page_background_.BrushForControl(dc, {rect.left, rect.top})) {
      return reinterpret_cast<LRESULT>(brush);
    }
  }
  return DefWindowProcW(hwnd_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                        reinterpret_cast<LPARAM>(control));
}

void TCheckerForm::PaintPage(HDC dc, HWND page) {
  RECT rect{};
  GetClientRect(page, &rect);
  page_background_.Paint(dc, rect);
}

void TCheckerForm::ApplyLook() {
  // The group box draws its caption in the theme's colour, not the
  // system's text colour: in high contrast it goes without the theme. (A
  // class list that names no class turns the theme off; Wine takes a blank
  // one, not an empty one.)
  if (HighContrastOn()) {
    SetWindowTheme(Child(GroupBox1), L" ", L" ");
  } else {
    SetWindowTheme(Child(GroupBox1), nullptr, nullptr);
  }
  page_background_.Update(Child(PageControl), PageSize());
}

void TCheckerForm::OnThemeChanged() {
  ApplyLook();
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

bool TCheckerForm::OnSetCursor(HWND over) {
  if (over != Child(HomeLabel)) return false;
  SetCursor(LoadCursorW(nullptr, IDC_HAND));
  return true;
}

void TCheckerForm::OnEndSession(bool ending) {
  // FALSE: another program refused, and the session goes on; so does the
  // check.
  if (!ending) return;
  // Windows ends the process soon after this returns: clean up now rather
  // than after the message loop.
  FormDestroy();
  PostQuitMessage(0);
}

}  // namespace quelmora
