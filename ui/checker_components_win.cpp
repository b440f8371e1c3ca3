// The window's components: its fonts, its controls, and their places from
// the component table, scaled to the screen.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "ui/checker_forms.h"
#include "ui/checker_layout.h"
#include "ui/test_switches_win.h"
#include "ui/windows_call_error_win.h"

namespace quelmora {

namespace {

using enum Control;

UniqueFont MakeFont(int character_height, bool underline) {
  return UniqueFont(CreateFontW(-character_height, 0, 0, 0, FW_NORMAL, FALSE, underline, FALSE,
                                DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kFontFace));
}

void SetFont(HWND control, HFONT font) {
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

// The test build can make the status label's creation fail, as it would
// if the system had run out of windows: its class is then one that no one
// has registered.
const wchar_t* WindowClassFor(const Component& component) {
  if (component.name == MsgLabel && TestSwitchOn(kFailCreatingStatusSwitch)) {
    return L"QuelmoraNoSuchClass";
  }
  return WindowClassOf(component.kind);
}

}  // namespace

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
  for (const Component& c : kComponents) {
    if (c.font.height == 0) continue;
    own_fonts_[IndexOf(c.name)] =
        MakeFont(ScaleLength(c.font.height, text_height_), c.font.underline);
  }
  SetFont(hwnd_, window_font_.get());
}

void TCheckerForm::CreateComponents() {
  for (const Component& c : kComponents) {
    const Control parent = WindowParentOf(c);
    // A page's text shows on its tab, below.
    const wchar_t* text = c.kind == Kind::Page ? L"" : c.text ? c.text : home_page_.c_str();
    const HWND control =
        CreateWindowExW(c.ex_style, WindowClassFor(c), text, WS_CHILD | c.style, 0, 0, 0, 0,
                        parent == Form ? hwnd_ : Child(parent),
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance_, nullptr);
    if (!control) {
      const DWORD error = GetLastError();
      throw WindowsCallError(
          std::string("The window's component ") + c.design_name + " cannot be created",
          "CreateWindowExW", error);
    }
    children_[IndexOf(c.name)] = control;
    const UniqueFont& own_font = own_fonts_[IndexOf(c.name)];
    SetFont(control, own_font ? own_font.get() : window_font_.get());
  }

  for (int i = 0; i < kPageCount; ++i) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(RowOf(TabSheet(i)).text);
    SendMessageW(Child(PageControl), TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }
  SendMessageW(Child(CheckProgressBar), PBM_SETRANGE32, 0, CheckController::kProgressMax);
  for (int i = 0; i < kMemoCount; ++i) SendMessageW(Child(Memo(i)), EM_SETLIMITTEXT, 0, 0);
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

  // What the design puts in a group box is placed on the box's parent,
  // offset by the box's position (see WindowParentOf).
  auto place = [&](const Component& c, int page_height) {
    int left = c.rect.left, top = c.rect.top;
    if (WindowParentOf(c) != c.parent) {
      left += RowOf(c.parent).rect.left;
      top += RowOf(c.parent).rect.top;
    }
    const int scaled_top =
        c.fit == Fit::DesignFromBottom ? page_height - scale(kDesignPageHeight - top) : scale(top);
    SetWindowPos(Child(c.name), nullptr, scale(left), scaled_top, scale(c.rect.width),
                 scale(c.rect.height), SWP_NOZORDER | SWP_NOACTIVATE);
  };
  for (const Component& c : kComponents) {
    if (c.fit == Fit::Design) place(c, 0);
  }

  // Pages fill the page control's display area, lists fill their pages;
  // only then is a page's height known, from which the rest is placed.
  RECT display{};
  GetClientRect(Child(PageControl), &display);
  SendMessageW(Child(PageControl), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  for (const Component& c : kComponents) {
    if (c.fit != Fit::DisplayArea) continue;
    SetWindowPos(Child(c.name), nullptr, display.left, display.top, display.right - display.left,
                 display.bottom - display.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  for (const Component& c : kComponents) {
    if (c.fit != Fit::Parent) continue;
    RECT parent{};
    GetClientRect(Child(c.parent), &parent);
    SetWindowPos(Child(c.name), nullptr, 0, 0, parent.right, parent.bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  const int page_height = PageSize().cy;
  for (const Component& c : kComponents) {
    if (c.fit == Fit::DesignFromBottom) place(c, page_height);
  }
  ApplyLook();
}

SIZE TCheckerForm::PageSize() const {
  RECT page{};
  GetClientRect(Child(TabSheet1), &page);
  return {page.right - page.left, page.bottom - page.top};
}

}  // namespace quelmora
