// One registry value of the current user set for as long as an object
// lives, for tests that change what programs started meanwhile see (the
// screen's density, the theme, the system colours); the value that was
// there before, or its absence, comes back afterwards.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace quelmora::test {

class RegistryOverride {
 public:
  RegistryOverride(const wchar_t* key_path, const wchar_t* value_name, DWORD value)
      : RegistryOverride(key_path, value_name, REG_DWORD, Bytes(&value, sizeof(value))) {}
  RegistryOverride(const wchar_t* key_path, const wchar_t* value_name, const std::wstring& value)
      : RegistryOverride(key_path, value_name, REG_SZ,
                         Bytes(value.c_str(), (value.size() + 1) * sizeof(wchar_t))) {}
  RegistryOverride(const RegistryOverride&) = delete;
  RegistryOverride& operator=(const RegistryOverride&) = delete;
  ~RegistryOverride() {
    if (!key_) return;
    if (had_value_) {
      RegSetValueExW(key_, name_.c_str(), 0, saved_type_, saved_.data(),
                     static_cast<DWORD>(saved_.size()));
    } else {
      RegDeleteValueW(key_, name_.c_str());
    }
    RegCloseKey(key_);
  }
  // False when the value could not be set.
  bool ok() const { return set_; }

 private:
  static std::vector<BYTE> Bytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const BYTE*>(data);
    return std::vector<BYTE>(bytes, bytes + size);
  }

  RegistryOverride(const wchar_t* key_path, const wchar_t* value_name, DWORD type,
                   const std::vector<BYTE>& data)
      : name_(value_name) {
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key_path, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                        nullptr, &key_, nullptr) != ERROR_SUCCESS) {
      key_ = nullptr;
      return;
    }
    DWORD size = 0;
    if (RegQueryValueExW(key_, value_name, nullptr, &saved_type_, nullptr, &size) ==
        ERROR_SUCCESS) {
      saved_.resize(size);
      had_value_ = RegQueryValueExW(key_, value_name, nullptr, &saved_type_, saved_.data(),
                                    &size) == ERROR_SUCCESS;
      saved_.resize(size);
    }
    set_ = RegSetValueExW(key_, value_name, 0, type, data.data(),
                          static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
  }

  HKEY key_ = nullptr;
  std::wstring name_;
  DWORD saved_type_ = 0;
  std::vector<BYTE> saved_;
  bool had_value_ = false;
  bool set_ = false;
};

}  // namespace quelmora::test
