#include "ui/checker_forms.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "ui/checker_layout.h"

namespace quelmora {

namespace {

constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTimerPeriodMs = 500;
constexpr UINT kStartCheckMessage = WM_APP + 1;
// A page asks the window to paint its background: wparam the DC, lparam
// the page.
constexpr UINT kPaintPageMessage = WM_APP + 2;
constexpr int kProgressMax = 20;
constexpr wchar_t kTabSheetClass[] = L"QuelmoraTabSheet";

constexpr const wchar_t* kPageCaptions[kPageCount] = {
    L"&1. DirectX Version",    L"&2. DirectX Debug Levels", L"&3. DirectInput Devices",
    L"&4. DirectShow Filters", L"&5. Video Compressors",    L"&6. Audio Compressors",
};

std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

UniqueFont MakeFont(int character_height, bool underline) {
  return UniqueFont(CreateFontW(-character_height, 0, 0, 0, FW_NORMAL, FALSE, underline, FALSE,
                                DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kFontFace));
}

void SetFont(HWND control, HFONT font) {
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

std::wstring Widen(const char* text) {
  std::wstring out;
  const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  if (size <= 1) return out;
  out.resize(static_cast<size_t>(size));
  MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), size);
  out.pop_back();
  return out;
}

}  // namespace

TCheckerForm::TCheckerForm(HINSTANCE instance, std::wstring home_page)
    : instance_(instance), home_page_(std::move(home_page)) {}

TCheckerForm::~TCheckerForm() {
  if (hwnd_) Close();
}

bool TCheckerForm::Create() {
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
  if (!RegisterClassExW(&form_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;

  WNDCLASSEXW sheet_class{};
  sheet_class.cbSize = sizeof(sheet_class);
  sheet_class.lpfnWndProc = TabSheetProc;
  sheet_class.hInstance = instance_;
  sheet_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  sheet_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  sheet_class.lpszClassName = kTabSheetClass;
  if (!RegisterClassExW(&sheet_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    return false;
  }

  // Single fixed border with the system menu and close box only; the size
  // is set once the fonts are known.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  hwnd_ =
      CreateWindowExW(WS_EX_CONTROLPARENT, kCheckerFormClass, kApplicationTitle, style,
                      CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, nullptr, nullptr, instance_, this);
  return hwnd_ != nullptr;
}

void TCheckerForm::Show(int show_command) {
  ShowWindow(hwnd_, show_command);
  UpdateWindow(hwnd_);
}

void TCheckerForm::Close() {
  if (!hwnd_) return;
  ShowWindow(hwnd_, SW_HIDE);
  FormDestroy();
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
      CreateFonts();
      CreateComponents();
      PlaceComponents();
      FormCreate();
      return 0;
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
      OnThemeChanged();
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
// Creation and layout

void TCheckerForm::CreateFonts() {
  // The window font is "Tahoma" 13 at 120 pixels per inch, scaled to this
  // screen; everything else follows its actual text height.
  int pixels_per_inch = kDesignPixelsPerInch;
  {
    WindowDC screen(nullptr);
    pixels_per_inch = GetDeviceCaps(screen.get(), LOGPIXELSY);
  }
  window_font_ = MakeFont(ScaledWindowFontHeight(pixels_per_inch), false);
  {
    WindowDC screen(nullptr);
    SelectedObject selected(screen.get(), window_font_.get());
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(screen.get(), &metrics) && metrics.tmHeight > 0) {
      text_height_ = metrics.tmHeight;
    }
  }
  for (const Placement& p : kLayout) {
    if (p.font_height == 0) continue;
    UniqueFont font = MakeFont(ScaleLength(p.font_height, text_height_), p.underline);
    switch (p.control) {
      case Control::Label2:
        banner_font_ = std::move(font);
        break;
      case Control::Label3:
        small_font_ = std::move(font);
        break;
      case Control::HomeLabel:
        link_font_ = std::move(font);
        break;
      case Control::MsgLabel:
        status_font_ = std::move(font);
        break;
      default:
        break;
    }
  }
  SetFont(hwnd_, window_font_.get());
}

void TCheckerForm::CreateComponents() {
  auto child = [&](const wchar_t* window_class, const wchar_t* text, DWORD style, HWND parent,
                   int id, DWORD ex_style = 0) {
    HWND control =
        CreateWindowExW(ex_style, window_class, text, WS_CHILD | style, 0, 0, 0, 0, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    SetFont(control, window_font_.get());
    return control;
  };

  // The Close button comes first so that it is the first to take the focus.
  CloseButton = child(WC_BUTTONW, L"Close", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, hwnd_,
                      kCloseButtonId);
  // Skipped by the Tab key; tabs wrap onto several rows when they must.
  PageControl =
      child(WC_TABCONTROLW, L"", WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TCS_MULTILINE,
            hwnd_, kPageControlId, WS_EX_CONTROLPARENT);
  for (int i = 0; i < kPageCount; ++i) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(kPageCaptions[i]);
    SendMessageW(PageControl, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    // No WS_CLIPCHILDREN: the page must repaint what lies under the group box
    // (a hidden progress bar, say), which the box does not paint itself.
    TabSheets[i] =
        child(kTabSheetClass, L"", 0, PageControl, kTabSheet1Id + i, WS_EX_CONTROLPARENT);
  }
  HWND first_page = TabSheets[0];
  Label2 = child(WC_STATICW, kApplicationTitle, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, first_page,
                 kLabel2Id);
  Label3 =
      child(WC_STATICW, L"(Freeware)", WS_VISIBLE | SS_LEFT | SS_NOPREFIX, first_page, kLabel3Id);
  HomeLabel = child(WC_STATICW, home_page_.c_str(), WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_NOTIFY,
                    first_page, kHomeLabelId);
  GroupBox1 =
      child(WC_BUTTONW, L"Version Information", WS_VISIBLE | BS_GROUPBOX, first_page, kGroupBox1Id);
  // The status label keeps its size: text that does not fit is cut off.
  MsgLabel = child(WC_STATICW, L"Check", WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, first_page,
                   kMsgLabelId);
  CheckProgressBar = child(PROGRESS_CLASSW, L"", 0, first_page, kCheckProgressBarId);
  SendMessageW(CheckProgressBar, PBM_SETRANGE32, 0, kProgressMax);
  for (size_t i = 0; i < Memos.size(); ++i) {
    // Read-only, no word wrap (horizontal auto-scroll), no scroll bars.
    Memos[i] = child(WC_EDITW, L"",
                     WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL |
                         ES_AUTOVSCROLL | ES_NOHIDESEL,
                     TabSheets[i + 1], kMemo1Id + static_cast<int>(i), WS_EX_CLIENTEDGE);
    SendMessageW(Memos[i], EM_SETLIMITTEXT, 0, 0);
  }
  SetFont(Label2, banner_font_.get());
  SetFont(Label3, small_font_.get());
  SetFont(HomeLabel, link_font_.get());
  SetFont(MsgLabel, status_font_.get());
  // Mnemonics are always drawn underlined, not only after Alt is pressed.
  SendMessageW(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL | UISF_HIDEFOCUS), 0);
}

HWND TCheckerForm::ChildFor(Control control) const {
  switch (control) {
    case Control::PageControl:
      return PageControl;
    case Control::Label2:
      return Label2;
    case Control::Label3:
      return Label3;
    case Control::HomeLabel:
      return HomeLabel;
    case Control::GroupBox1:
      return GroupBox1;
    case Control::MsgLabel:
      return MsgLabel;
    case Control::CheckProgressBar:
      return CheckProgressBar;
    case Control::CloseButton:
      return CloseButton;
    default:
      return nullptr;
  }
}

void TCheckerForm::PlaceComponents() {
  auto scale = [&](int design) { return ScaleLength(design, text_height_); };

  // The client area, centred in the work area.
  RECT frame{0, 0, scale(kClientWidth), scale(kClientHeight)};
  const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE));
  const DWORD ex_style = static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_EXSTYLE));
  AdjustWindowRectEx(&frame, style, FALSE, ex_style);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  SetWindowPos(hwnd_, nullptr, work.left + (work.right - work.left - width) / 2,
               work.top + (work.bottom - work.top - height) / 2, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);

  // Controls placed in the group box are its siblings on the page, offset by
  // the box's position: a group box is no good parent for other controls.
  POINT group_origin{};
  for (const Placement& p : kLayout) {
    if (p.control == Control::GroupBox1) group_origin = {p.left, p.top};
  }
  auto place = [&](const Placement& p, int page_height) {
    int left = p.left, top = p.top;
    if (p.parent == Control::GroupBox1) {
      left += group_origin.x;
      top += group_origin.y;
    }
    const int scaled_top =
        p.anchor_bottom ? page_height - scale(kDesignPageHeight - top) : scale(top);
    SetWindowPos(ChildFor(p.control), nullptr, scale(left), scaled_top, scale(p.width),
                 scale(p.height), SWP_NOZORDER | SWP_NOACTIVATE);
  };
  for (const Placement& p : kLayout) {
    if (!p.anchor_bottom) place(p, 0);
  }

  // Pages fill the page control's display area, memos fill their pages.
  RECT display{};
  GetClientRect(PageControl, &display);
  SendMessageW(PageControl, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  const int page_width = display.right - display.left;
  const int page_height = display.bottom - display.top;
  for (HWND sheet : TabSheets) {
    SetWindowPos(sheet, nullptr, display.left, display.top, page_width, page_height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  for (HWND memo : Memos) {
    SetWindowPos(memo, nullptr, 0, 0, page_width, page_height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  for (const Placement& p : kLayout) {
    if (p.anchor_bottom) place(p, page_height);
  }
  page_background_.Update(PageControl, {page_width, page_height});
}

void TCheckerForm::SelectPage(int index) {
  SendMessageW(PageControl, TCM_SETCURSEL, index, 0);
  ShowWindow(TabSheets[index], SW_SHOW);
  // Hiding a window leaves the focus where it was: a control on a page
  // that goes away hands it to the tabs first, as a page control does.
  const HWND focus = GetFocus();
  for (int i = 0; i < kPageCount; ++i) {
    if (i == index) continue;
    if (focus && IsChild(TabSheets[i], focus)) SetFocus(PageControl);
    ShowWindow(TabSheets[i], SW_HIDE);
  }
}

// ---------------------------------------------------------------------------
// Handlers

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

// The control that had the focus when the window was last deactivated, as
// long as it can still take it; else the tabs for one that was on a page,
// or the Close button.
HWND TCheckerForm::FocusOnActivation() const {
  if (!saved_focus_ || !IsChild(hwnd_, saved_focus_)) return CloseButton;
  if (IsWindowVisible(saved_focus_) && IsWindowEnabled(saved_focus_)) return saved_focus_;
  return IsChild(PageControl, saved_focus_) ? PageControl : CloseButton;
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

void TCheckerForm::HomeLabelClick() {
  const std::wstring url = L"http://" + home_page_;
  ShellExecuteW(hwnd_, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

LRESULT TCheckerForm::OnCommand(WPARAM wparam, LPARAM) {
  const int id = LOWORD(wparam);
  const int code = HIWORD(wparam);
  if (id == kCloseButtonId && code == BN_CLICKED) CloseButtonClick();
  if (id == kHomeLabelId && code == STN_CLICKED) HomeLabelClick();
  return 0;
}

LRESULT TCheckerForm::OnNotify(const NMHDR& header) {
  if (header.hwndFrom == PageControl && header.code == TCN_SELCHANGE) {
    SelectPage(static_cast<int>(SendMessageW(PageControl, TCM_GETCURSEL, 0, 0)));
  }
  return 0;
}

LRESULT TCheckerForm::OnColorStatic(HDC dc, HWND control) {
  // Read-only memos keep the window colour, as editable ones have.
  for (HWND memo : Memos) {
    if (control == memo) {
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
  }
  // Labels and the group box on a page show the page's background.
  const HWND parent = GetParent(control);
  if (std::find(TabSheets.begin(), TabSheets.end(), parent) != TabSheets.end()) {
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

void TCheckerForm::OnThemeChanged() {
  RECT page{};
  GetClientRect(TabSheets[0], &page);
  page_background_.Update(PageControl, {page.right - page.left, page.bottom - page.top});
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

bool TCheckerForm::OnSetCursor(HWND over) {
  if (over != HomeLabel) return false;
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
    if (focus && (focus == PageControl || IsChild(PageControl, focus))) {
      const int current = static_cast<int>(SendMessageW(PageControl, TCM_GETCURSEL, 0, 0));
      const int step = GetKeyState(VK_SHIFT) < 0 ? kPageCount - 1 : 1;
      SelectPage((current + step) % kPageCount);
      return true;
    }
  }
  return IsDialogMessageW(hwnd_, &msg) != FALSE;
}

// ---------------------------------------------------------------------------
// Display items of the check

std::wstring TCheckerForm::StatusText() const {
  return WindowText(MsgLabel);
}

void TCheckerForm::SetStatusText(const std::wstring& text) {
  SetWindowTextW(MsgLabel, text.c_str());
}

int TCheckerForm::ProgressPosition() const {
  return static_cast<int>(SendMessageW(CheckProgressBar, PBM_GETPOS, 0, 0));
}

int TCheckerForm::ProgressMax() const {
  return static_cast<int>(SendMessageW(CheckProgressBar, PBM_GETRANGE, FALSE, 0));
}

void TCheckerForm::SetProgressPosition(int position) {
  SendMessageW(CheckProgressBar, PBM_SETPOS, position, 0);
}

void TCheckerForm::ShowProgress(bool visible) {
  ShowWindow(CheckProgressBar, visible ? SW_SHOW : SW_HIDE);
}

void TCheckerForm::ClearSections() {
  for (HWND memo : Memos) SetWindowTextW(memo, L"");
}

void TCheckerForm::SetSection(size_t index, const TextLines& lines) {
  // Each line followed by a line break, as a memo holds its lines.
  std::wstring text;
  text.reserve(lines.TextSize() + 2 * lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::u16string_view line = lines[i];
    text.append(line.begin(), line.end());
    text.append(L"\r\n");
  }
  SetWindowTextW(Memos.at(index), text.c_str());
}

void TCheckerForm::EnableTimer(bool enabled) {
  if (enabled == timer_enabled_) return;
  timer_enabled_ = enabled;
  if (enabled) {
    SetTimer(hwnd_, kTimerId, kTimerPeriodMs, nullptr);
  } else {
    KillTimer(hwnd_, kTimerId);
  }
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
