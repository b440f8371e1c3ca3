// The window's components: its fonts, its controls, and their places from
// the layout table, scaled to the screen.
#include <windows.h>

#include <commctrl.h>

#include "ui/checker_forms.h"
#include "ui/checker_layout.h"

namespace quelmora {

namespace {

constexpr const wchar_t* kPageCaptions[kPageCount] = {
    L"&1. DirectX Version",    L"&2. DirectX Debug Levels", L"&3. DirectInput Devices",
    L"&4. DirectShow Filters", L"&5. Video Compressors",    L"&6. Audio Compressors",
};

UniqueFont MakeFont(int character_height, bool underline) {
  return UniqueFont(CreateFontW(-character_height, 0, 0, 0, FW_NORMAL, FALSE, underline, FALSE,
                                DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kFontFace));
}

void SetFont(HWND control, HFONT font) {
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

}  // namespace

const std::array<std::pair<Control, HWND TCheckerForm::*>, 8> TCheckerForm::kChildFields = {{
    {Control::PageControl, &TCheckerForm::PageControl},
    {Control::Label2, &TCheckerForm::Label2},
    {Control::Label3, &TCheckerForm::Label3},
    {Control::HomeLabel, &TCheckerForm::HomeLabel},
    {Control::GroupBox1, &TCheckerForm::GroupBox1},
    {Control::MsgLabel, &TCheckerForm::MsgLabel},
    {Control::CheckProgressBar, &TCheckerForm::CheckProgressBar},
    {Control::CloseButton, &TCheckerForm::CloseButton},
}};

const std::array<std::pair<Control, UniqueFont TCheckerForm::*>, 4> TCheckerForm::kFontFields = {{
    {Control::Label2, &TCheckerForm::banner_font_},
    {Control::Label3, &TCheckerForm::small_font_},
    {Control::HomeLabel, &TCheckerForm::link_font_},
    {Control::MsgLabel, &TCheckerForm::status_font_},
}};

std::wstring TCheckerForm::PageCaption(int index) {
  return kPageCaptions[index];
}

HWND TCheckerForm::ChildFor(Control control) const {
  for (const auto& [which, field] : kChildFields) {
    if (which == control) return this->*field;
  }
  return nullptr;
}

void TCheckerForm::CreateFonts() {
  // The window font is "Tahoma" 13 at 120 pixels per inch, scaled to this
  // screen; everything else follows its actual text height.
  {
    WindowDC screen(nullptr);
    window_font_ = MakeFont(ScaledWindowFontHeight(GetDeviceCaps(screen.get(), LOGPIXELSY)), false);
    SelectedObject selected(screen.get(), window_font_.get());
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(screen.get(), &metrics) && metrics.tmHeight > 0) {
      text_height_ = metrics.tmHeight;
    }
  }
  for (const Placement& p : kLayout) {
    if (p.font_height == 0) continue;
    for (const auto& [which, field] : kFontFields) {
      if (which == p.control) {
        this->*field = MakeFont(ScaleLength(p.font_height, text_height_), p.underline);
      }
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
  // A link a person at the keyboard reaches too: after the Close button.
  HomeLabel =
      child(WC_STATICW, home_page_.c_str(),
            WS_VISIBLE | WS_TABSTOP | SS_LEFT | SS_NOPREFIX | SS_NOTIFY, first_page, kHomeLabelId);
  GroupBox1 =
      child(WC_BUTTONW, L"Version Information", WS_VISIBLE | BS_GROUPBOX, first_page, kGroupBox1Id);
  // The status label keeps its size: text that does not fit is cut off.
  MsgLabel = child(WC_STATICW, L"Check", WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, first_page,
                   kMsgLabelId);
  CheckProgressBar = child(PROGRESS_CLASSW, L"", 0, first_page, kCheckProgressBarId);
  SendMessageW(CheckProgressBar, PBM_SETRANGE32, 0, CheckController::kProgressMax);
  for (size_t i = 0; i < Memos.size(); ++i) {
    // Read-only, no word wrap (horizontal auto-scroll), no scroll bars.
    Memos[i] = child(WC_EDITW, L"",
                     WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL |
                         ES_AUTOVSCROLL | ES_NOHIDESEL,
                     TabSheets[i + 1], kMemo1Id + static_cast<int>(i), WS_EX_CLIENTEDGE);
    SendMessageW(Memos[i], EM_SETLIMITTEXT, 0, 0);
  }
  for (const auto& [which, field] : kFontFields) SetFont(ChildFor(which), (this->*field).get());
  // Mnemonics are always drawn underlined, not only after Alt is pressed.
  SendMessageW(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL | UISF_HIDEFOCUS), 0);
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
  ApplyLook();
}

SIZE TCheckerForm::PageSize() const {
  RECT page{};
  GetClientRect(TabSheets[0], &page);
  return {page.right - page.left, page.bottom - page.top};
}

}  // namespace quelmora
