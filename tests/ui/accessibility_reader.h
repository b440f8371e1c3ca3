// What a screen reader reads of the program's controls: the accessible
// object of a window's client area, asked for from this process through
// MSAA (WM_GETOBJECT, then the object's name, role, value and state), as
// screen readers do for Win32 controls.
#pragma once

#include <windows.h>

#include <string>

namespace quelmora::test {

struct AccessibleReading {
  bool found = false;  // the window handed out an object at all
  std::wstring name;
  long role = 0;  // ROLE_SYSTEM_*
  std::wstring value;
  long state = 0;  // STATE_SYSTEM_* flags
  std::wstring default_action;
};

AccessibleReading ReadAccessible(HWND window);

// Asks the window's object to carry out its default action; true when it
// said it did.
bool DoDefaultAction(HWND window);

// A role's name as a reader says it ("editable text", "link", ...).
std::wstring RoleText(long role);

}  // namespace quelmora::test
