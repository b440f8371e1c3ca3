// Switches that let the window tests make the program see what Wine cannot
// show it, or fail on purpose where it never fails by itself. They exist
// only in test builds (QUELMORA_TEST_SWITCHES); in the shipped program
// every switch is off and nothing reads the environment for them. (The
// check's own, the tool started in the system's tool's place, is
// kTestToolVariable in check/check_system_win.h.)
#pragma once

#include <windows.h>

namespace quelmora {

// High contrast, which Wine never reports.
inline constexpr wchar_t kHighContrastSwitch[] = L"QUELMORA_TEST_HIGH_CONTRAST";
// Showing the third list fails with an exception, as it would if memory ran
// out.
inline constexpr wchar_t kFailShowingResultsSwitch[] = L"QUELMORA_TEST_FAIL_SHOWING_RESULTS";
// The status label cannot be created, so neither can the window.
inline constexpr wchar_t kFailCreatingStatusSwitch[] = L"QUELMORA_TEST_FAIL_CREATING_STATUS";
// The poll timer cannot be started, as when the system has no timers left.
inline constexpr wchar_t kFailStartingTimerSwitch[] = L"QUELMORA_TEST_FAIL_STARTING_TIMER";

#ifdef QUELMORA_TEST_SWITCHES
// True when the environment variable `name` is "1".
inline bool TestSwitchOn(const wchar_t* name) {
  wchar_t value[2] = {};
  return GetEnvironmentVariableW(name, value, 2) == 1 && value[0] == L'1';
}
#else
constexpr bool TestSwitchOn(const wchar_t*) {
  return false;
}
#endif

}  // namespace quelmora
