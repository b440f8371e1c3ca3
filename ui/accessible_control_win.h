// What a screen reader is told about one of the window's controls.
//
// Screen readers ask each window for its accessible object (WM_GETOBJECT).
// The system's own object for an edit, a static or a window of ours knows
// the control's text, state and place, but not what the control means: a
// list has no name, a page no title, and the home link reads as plain text.
// A control that answers WM_GETOBJECT with AnswerGetObject hands out the
// system's own object wrapped, with what it lacks filled in.
//
// Wrapping is chosen over the annotation service (IAccPropServices), which
// does the same on Windows with less code, because Wine's annotation
// service is a stub that stores nothing: the wrapper is honoured by both.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace quelmora {

struct AccessibleTraits {
  std::wstring name;            // empty: the system's own name
  long role = 0;                // ROLE_SYSTEM_*; 0: the system's own role
  long extra_state = 0;         // STATE_SYSTEM_* flags added to the system's state
  bool value_is_text = false;   // the value is the control's whole text
  std::wstring default_action;  // empty: the system's own
  // With a default action: WM_COMMAND with this notification code is posted
  // to the control's parent, as a click would send it.
  std::optional<WORD> action_notification;
};

// The answer to WM_GETOBJECT for `control`: the system's object with
// `traits` applied when the request is for the client object (OBJID_CLIENT),
// else 0, which leaves the answer to the system.
LRESULT AnswerGetObject(HWND control, WPARAM wparam, LPARAM lparam, const AccessibleTraits& traits);

}  // namespace quelmora
