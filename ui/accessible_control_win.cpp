#include "ui/accessible_control_win.h"

#include <oleacc.h>

#include <atomic>
#include <new>
#include <utility>

#include "report/base/owners_win.h"

namespace quelmora {

namespace {

// Declared here rather than taken from MinGW-w64's import libraries: with
// theirs, Wine's CreateStdAccessibleObject answered E_NOINTERFACE.
constexpr GUID kIID_IAccessible = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

bool IsSelf(const VARIANT& child) {
  return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

HRESULT CopyString(const std::wstring& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The system's object with the traits laid over it. Everything the traits
// do not name is asked of the system's object, which keeps the control's
// state, place, focus and navigation right.
class AccessibleControl final : public IAccessible, public IOleWindow {
 public:
  AccessibleControl(HWND control, ComOwner<IAccessible> standard, AccessibleTraits traits)
      : control_(control), standard_(std::move(standard)), traits_(std::move(traits)) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, kIID_IAccessible)) {
      *out = static_cast<IAccessible*>(this);
    } else if (IsEqualIID(riid, IID_IOleWindow)) {
      *out = static_cast<IOleWindow*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // IDispatch: what the system's object answers.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return standard()->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return standard()->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return standard()->GetIDsOfNames(riid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID locale, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                   UINT* argument_error) override {
    return standard()->Invoke(id, riid, locale, flags, params, result, exception, argument_error);
  }

  // IAccessible: the traits for the control itself, the system's object
  // for the rest.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return standard()->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    return standard()->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    return standard()->get_accChild(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (IsSelf(child) && !traits_.name.empty()) return CopyString(traits_.name, name);
    return standard()->get_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (IsSelf(child) && traits_.value_is_text) {
      if (!IsWindow(control_)) return E_FAIL;
      return CopyString(WindowText(control_), value);
    }
    return standard()->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return standard()->get_accDescription(child, description);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (IsSelf(child) && traits_.role != 0) {
      if (!role) return E_POINTER;
      role->vt = VT_I4;
      role->lVal = traits_.role;
      return S_OK;
    }
    return standard()->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    const HRESULT result = standard()->get_accState(child, state);
    if (SUCCEEDED(result) && IsSelf(child) && state && state->vt == VT_I4) {
      state->lVal |= traits_.extra_state;
    }
    return result;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return standard()->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return standard()->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return standard()->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return standard()->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return standard()->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    if (IsSelf(child) && !traits_.default_action.empty()) {
      return CopyString(traits_.default_action, action);
    }
    return standard()->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    return standard()->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    return standard()->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return standard()->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override {
    return standard()->accHitTest(left, top, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (IsSelf(child) && traits_.action_notification) {
      if (!IsWindow(control_)) return E_FAIL;
      // Posted, not sent: the caller waits on this call, and the action
      // (opening a browser, say) must not run inside it.
      const WPARAM command =
          MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control_)), *traits_.action_notification);
      return PostMessageW(GetParent(control_), WM_COMMAND, command,
                          reinterpret_cast<LPARAM>(control_))
                 ? S_OK
                 : E_FAIL;
    }
    return standard()->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return standard()->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return standard()->put_accValue(child, value);
  }

  // IOleWindow: which window this object stands for.
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    if (!window) return E_POINTER;
    *window = control_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

 private:
  ~AccessibleControl() = default;
  IAccessible* standard() const { return standard_.get(); }

  HWND control_;
  ComOwner<IAccessible> standard_;
  AccessibleTraits traits_;
  std::atomic<ULONG> references_{1};
};

}  // namespace

LRESULT AnswerGetObject(HWND control, WPARAM wparam, LPARAM lparam,
                        const AccessibleTraits& traits) {
  if (static_cast<LONG>(lparam) != static_cast<LONG>(OBJID_CLIENT)) return 0;
  void* created = nullptr;
  if (FAILED(CreateStdAccessibleObject(control, OBJID_CLIENT, kIID_IAccessible, &created))) {
    return 0;
  }
  ComOwner<IAccessible> standard(static_cast<IAccessible*>(created));
  auto* object = new (std::nothrow) AccessibleControl(control, std::move(standard), traits);
  if (!object) return 0;
  // The reader's side holds its own reference once the object is handed
  // over; this one is given up either way.
  const LRESULT answer =
      LresultFromObject(kIID_IAccessible, wparam, static_cast<IAccessible*>(object));
  object->Release();
  return answer < 0 ? 0 : answer;
}

}  // namespace quelmora
