#include "tests/ui/accessibility_reader.h"

#include <oleacc.h>

namespace quelmora::test {

namespace {

// Declared here: with MinGW-w64's import libraries' own, Wine's
// AccessibleObjectFromWindow answers E_NOINTERFACE.
constexpr GUID kIID_IAccessible = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// COM for the length of one reading, in this thread.
class ComScope {
 public:
  ComScope() : joined_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  ~ComScope() {
    if (joined_) CoUninitialize();
  }

 private:
  bool joined_;
};

class Accessible {
 public:
  explicit Accessible(HWND window) {
    void* object = nullptr;
    if (SUCCEEDED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                             kIID_IAccessible, &object))) {
      object_ = static_cast<IAccessible*>(object);
    }
  }
  Accessible(const Accessible&) = delete;
  Accessible& operator=(const Accessible&) = delete;
  ~Accessible() {
    if (object_) object_->Release();
  }
  IAccessible* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  IAccessible* object_ = nullptr;
};

VARIANT Self() {
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

// A string property; empty when there is none.
template <typename Getter>
std::wstring ReadString(Getter get) {
  BSTR text = nullptr;
  std::wstring result;
  if (SUCCEEDED(get(&text)) && text) result.assign(text, SysStringLen(text));
  SysFreeString(text);
  return result;
}

long ReadLong(IAccessible* object,
              HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) {
  VARIANT out{};
  long result = 0;
  if (SUCCEEDED((object->*get)(Self(), &out)) && out.vt == VT_I4) result = out.lVal;
  VariantClear(&out);
  return result;
}

}  // namespace

AccessibleReading ReadAccessible(HWND window) {
  ComScope com;
  AccessibleReading reading;
  Accessible object(window);
  if (!object) return reading;
  reading.found = true;
  reading.name = ReadString([&](BSTR* out) { return object->get_accName(Self(), out); });
  reading.value = ReadString([&](BSTR* out) { return object->get_accValue(Self(), out); });
  reading.default_action =
      ReadString([&](BSTR* out) { return object->get_accDefaultAction(Self(), out); });
  reading.role = ReadLong(object.operator->(), &IAccessible::get_accRole);
  reading.state = ReadLong(object.operator->(), &IAccessible::get_accState);
  return reading;
}

bool DoDefaultAction(HWND window) {
  ComScope com;
  Accessible object(window);
  return object && SUCCEEDED(object->accDoDefaultAction(Self()));
}

std::wstring RoleText(long role) {
  wchar_t text[128] = {};
  GetRoleTextW(static_cast<DWORD>(role), text, 128);
  return text;
}

}  // namespace quelmora::test
