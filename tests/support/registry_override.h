// One registry value set for as long as an object lives, for tests that
// change what programs started meanwhile see (the screen's density, the
// theme, the system colours, the program that opens web addresses); the
// value that was there before, or its absence, comes back afterwards. An
// empty value name means the key's default value.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "report/base/owners_win.h"

namespace quelmora::test {

class RegistryOverride {
 public:
  RegistryOverride(HKEY root, const wchar_t* key_path, const wchar_t* value_name, DWORD value)
      : RegistryOverride(root, key_path, value_name, REG_DWORD, Bytes(&value, sizeof(value))) {}
  RegistryOverride(HKEY root, const wchar_t* key_path, const wchar_t* value_name,
                   const std::wstring& value)
      : RegistryOverride(root, key_path, value_name, REG_SZ,
                         Bytes(value.c_str(), (value.size() + 1) * sizeof(wchar_t))) {}
  RegistryOverride(const RegistryOverride&) = delete;
  RegistryOverride& operator=(const RegistryOverride&) = delete;
  ~RegistryOverride() {
    if (!key_) return;
    if (had_value_) {
      RegSetValueExW(key_.get(), name_.c_str(), 0, saved_type_, saved_.data(),
                     static_cast<DWORD>(saved_.size()));
    } else {
      RegDeleteValueW(key_.get(), name_.c_str());
    }
  }
  // False when the value could not be set.
  bool ok() const { return set_; }

 private:
  static std::vector<BYTE> Bytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const BYTE*>(data);
    return std::vector<BYTE>(bytes, bytes + size);
  }

  RegistryOverride(HKEY root, const wchar_t* key_path, const wchar_t* value_name, DWORD type,
                   const std::vector<BYTE>& data)
      : name_(value_name) {
    if (RegCreateKeyExW(root, key_path, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                        key_.put(), nullptr) != ERROR_SUCCESS) {
      key_.reset();
      return;
    }
    DWORD size = 0;
    if (RegQueryValueExW(key_.get(), name_.c_str(), nullptr, &saved_type_, nullptr, &size) ==
        ERROR_SUCCESS) {
      saved_.resize(size);
      had_value_ = RegQueryValueExW(key_.get(), name_.c_str(), nullptr, &saved_type_, saved_.data(),
                                    &size) == ERROR_SUCCESS;
      saved_.resize(size);
    }
    set_ = RegSetValueExW(key_.get(), name_.c_str(), 0, type, data.data(),
                          static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
  }

  UniqueRegistryKey key_;
  std::wstring name_;
  DWORD saved_type_ = 0;
  std::vector<BYTE> saved_;
  bool had_value_ = false;
  bool set_ = false;
};

}  // namespace quelmora::test
