// Whether a test program runs under Wine or on Windows itself. The same
// Windows test programs run in both places: under Wine here, on Windows in
// the hosted workflow (.github/workflows/windows.yml). A test whose means
// only one of them offers says so with GTEST_SKIP and a reason.
#pragma once

#include <windows.h>

namespace quelmora::test {

// Wine's ntdll exports wine_get_version; Windows' never does.
inline bool UnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

}  // namespace quelmora::test
