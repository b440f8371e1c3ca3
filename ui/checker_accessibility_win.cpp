// The window for a screen reader and for the keyboard: what each list, page
// and the home link are called, which keys the lists leave to the window,
// the home link as a link, and the announcement of the check's outcome.
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <string>

#include "ui/checker_forms.h"

namespace quelmora {

namespace {

// UI Automation's LiveSetting property and its "polite" value: a change is
// read out when the reader is done with what it is saying.
constexpr GUID kLiveSettingProperty = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr long kLiveSettingPolite = 1;
constexpr GUID kCLSID_AccPropServices = {
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr GUID kIID_IAccPropServices = {
    0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
constexpr DWORD kLiveRegionChanged = 0x8019;  // EVENT_OBJECT_LIVEREGIONCHANGED

constexpr UINT_PTR kSubclassId = 1;

using enum Control;

// A caption as read out: without the "&" that marks its mnemonic.
std::wstring WithoutMnemonic(const std::wstring& caption) {
  std::wstring text;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == L'&' && i + 1 < caption.size()) ++i;
    text += caption[i];
  }
  return text;
}

// "&2. DirectX Debug Levels" gives "DirectX Debug Levels".
std::wstring WithoutNumber(const std::wstring& caption) {
  const size_t after = caption.find(L". ");
  return after == std::wstring::npos ? caption : caption.substr(after + 2);
}

}  // namespace

void TCheckerForm::MakeAccessible() {
  for (int i = 0; i < kPageCount; ++i) {
    const std::wstring caption = RowOf(TabSheet(i)).text;
    AccessibleTraits& page = page_traits_[static_cast<size_t>(i)];
    page.name = WithoutMnemonic(caption);
    page.role = ROLE_SYSTEM_PROPERTYPAGE;
    SetWindowLongPtrW(Child(TabSheet(i)), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&page));
    if (i == 0) continue;
    AccessibleTraits& list = memo_traits_[static_cast<size_t>(i - 1)];
    list.name = WithoutNumber(WithoutMnemonic(caption));
    list.role = ROLE_SYSTEM_TEXT;
    list.extra_state = STATE_SYSTEM_READONLY;
    list.value_is_text = true;
    SetWindowSubclass(Child(Memo(i - 1)), MemoProc, kSubclassId,
                      reinterpret_cast<DWORD_PTR>(&list));
  }

  home_traits_.name = home_page_;
  home_traits_.role = ROLE_SYSTEM_LINK;
  home_traits_.extra_state = STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE;
  home_traits_.default_action = L"Jump";
  home_traits_.action_notification = STN_CLICKED;
  SetWindowSubclass(Child(HomeLabel), HomeLabelProc, kSubclassId,
                    reinterpret_cast<DWORD_PTR>(&home_traits_));

  // The status is a live region, so that the outcome of the check is read
  // out without the focus going there. Windows has no other way to say so
  // for a window that is not UI Automation's own; Wine does not keep the
  // property, and there the event alone reaches a reader.
  void* services = nullptr;
  if (SUCCEEDED(CoCreateInstance(kCLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                 kIID_IAccPropServices, &services))) {
    annotations_.reset(static_cast<IAccPropServices*>(services));
    VARIANT polite{};
    polite.vt = VT_I4;
    polite.lVal = kLiveSettingPolite;
    annotations_.get()->SetHwndProp(Child(MsgLabel), static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                    kLiveSettingProperty, polite);
  }
}

void TCheckerForm::ForgetAccessible() {
  if (!annotations_) return;
  const MSAAPROPID properties[] = {kLiveSettingProperty};
  annotations_.get()->ClearHwndProps(Child(MsgLabel), static_cast<DWORD>(OBJID_CLIENT),
                                     CHILDID_SELF, properties, 1);
  annotations_.reset();
}

void TCheckerForm::AnnounceStatus() {
  NotifyWinEvent(kLiveRegionChanged, Child(MsgLabel), OBJID_CLIENT, CHILDID_SELF);
}

// A list is read-only text: it wants the arrows and characters that move
// its caret, and leaves Tab, Esc and Enter to the window as any control of
// a dialog does. (Left to itself, a multi-line edit claims every key, and
// then treats Esc and Tab as if its parent were a dialog: it would ask the
// page to close.)
LRESULT CALLBACK TCheckerForm::MemoProc(HWND memo, UINT message, WPARAM wparam, LPARAM lparam,
                                        UINT_PTR, DWORD_PTR data) {
  switch (message) {
    case WM_GETDLGCODE:
      return DefSubclassProc(memo, message, wparam, lparam) & ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
    case WM_GETOBJECT:
      if (const LRESULT answer =
              AnswerGetObject(memo, wparam, lparam, *reinterpret_cast<AccessibleTraits*>(data))) {
        return answer;
      }
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(memo, MemoProc, kSubclassId);
      break;
  }
  return DefSubclassProc(memo, message, wparam, lparam);
}

// The home link takes the focus with Tab, shows that it has it, and opens
// the home page with Enter or Space, as a click does.
LRESULT CALLBACK TCheckerForm::HomeLabelProc(HWND link, UINT message, WPARAM wparam, LPARAM lparam,
                                             UINT_PTR, DWORD_PTR data) {
  switch (message) {
    case WM_GETDLGCODE: {
      // Enter would otherwise go to the window as a press of its default
      // button.
      const auto* msg = reinterpret_cast<const MSG*>(lparam);
      const LRESULT code = DefSubclassProc(link, message, wparam, lparam);
      if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        return code | DLGC_WANTMESSAGE;
      }
      return code;
    }
    case WM_KEYDOWN:
      if (wparam == VK_RETURN || wparam == VK_SPACE) {
        SendMessageW(GetParent(link), WM_COMMAND,
                     MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(link)), STN_CLICKED),
                     reinterpret_cast<LPARAM>(link));
        return 0;
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(link, nullptr, TRUE);
      break;
    case WM_PAINT: {
      // The focus rectangle is drawn by inverting, so only over what was
      // just painted afresh.
      UniqueRegion painted(CreateRectRgn(0, 0, 0, 0));
      const bool has_update = painted && GetUpdateRgn(link, painted.get(), FALSE) > NULLREGION;
      const LRESULT result = DefSubclassProc(link, message, wparam, lparam);
      if (has_update && GetFocus() == link) {
        WindowDC dc(link);
        SelectClipRgn(dc.get(), painted.get());
        RECT rect{};
        GetClientRect(link, &rect);
        DrawFocusRect(dc.get(), &rect);
      }
      return result;
    }
    case WM_GETOBJECT:
      if (const LRESULT answer =
              AnswerGetObject(link, wparam, lparam, *reinterpret_cast<AccessibleTraits*>(data))) {
        return answer;
      }
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(link, HomeLabelProc, kSubclassId);
      break;
  }
  return DefSubclassProc(link, message, wparam, lparam);
}

}  // namespace quelmora
