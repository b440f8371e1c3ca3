// Drives the real Quelmora.exe from outside, as a person at the screen would:
// starts it with a temporary directory and stand-in tool settings of its
// own, finds its window and controls, reads what they show and presses keys.
// Only public Win32 calls; nothing of the program is linked in.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "report/base/owners_win.h"
#include "tests/support/stand_in_tool.h"
#include "tests/support/win_text.h"

namespace quelmora::test {

// Messages to the program wait this long for an answer at most (scaled).
inline constexpr int kAnswerLimitMs = 5000;

// A time limit of the tests made longer on a slow machine: `limit_ms` times
// QUELMORA_TEST_TIME_SCALE from the environment (1 when unset), which a
// build whose tests run on an emulated processor sets. Every limit below is
// scaled so.
int Scaled(int limit_ms);

// Polls `done` every 20 ms until it holds or `limit_ms` (scaled) has passed;
// true when it held.
bool WaitUntil(const std::function<bool()>& done, int limit_ms);

// True when neither `window` nor any visible window below it waits to be
// painted. (Asked of another process's window, GetUpdateRect with no erase
// sends nothing: it only asks the window server.)
bool NothingLeftToPaint(HWND window);
// Waits, `limit_ms` scaled at most, until `window` has painted all there is
// to paint; true when it has.
bool WaitUntilPainted(HWND window, int limit_ms = 10000);

// A window's text through WM_GETTEXT (which the system carries across
// processes); empty when the window does not answer in time.
std::wstring TextOf(HWND window);
// A window's rectangle in the client coordinates of `parent`.
RECT RectIn(HWND window, HWND parent);
// A window's client rectangle's size as {width, height}.
SIZE ClientSize(HWND window);

// Keys typed on the keyboard, through SendInput: they go to the foreground
// window's focus. `modifiers` are held down around each key in `keys`.
void TypeKeys(const std::vector<WORD>& modifiers, const std::vector<WORD>& keys);

// Moves the mouse pointer to a point of the screen, through SendInput.
void MoveMouseTo(POINT screen_point);
// Clicks the left mouse button where the pointer is.
void ClickMouse();
// The centre of a window's client area, in screen coordinates.
POINT CentreOf(HWND window);

// Runs a console program and returns its standard output; `exit_code` gets
// its exit code, or -1 when it did not end in time, or -2 when it could not
// be started (GetLastError then tells why).
std::string RunAndCapture(const std::wstring& program, const std::wstring& arguments,
                          int* exit_code);

// One run of Quelmora.exe. The destructor ends the program and every
// diagnostic tool it started, should they still run.
class ProgramRun {
 public:
  ProgramRun() = default;
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;
  ~ProgramRun();

  // Starts `program` with the changes to this process's environment (an
  // empty value removes a variable), the given show state and current
  // directory (empty: this process's). False when the process could not be
  // created.
  bool Start(const std::wstring& program, const EnvironmentChanges& changes,
             WORD show_command = SW_SHOWNORMAL, const std::wstring& current_directory = {});
  // Waits for the program's checker window to be created and shown, and to
  // answer messages. Null when it does not within `limit_ms`.
  HWND WaitForWindow(int limit_ms = 30000);

  // The program's own top-level window of `window_class`, shown or not, or
  // with no class given its first shown one; null when it has none (yet).
  HWND FindTopLevel(const wchar_t* window_class) const;

  HWND Form() const { return form_; }
  // A control anywhere below the window, by its child id; null if none.
  HWND Control(int id) const;
  // The control that has the keyboard focus in the program's window thread.
  HWND FocusedControl() const;

  // The diagnostic tool processes the program started, as far as they have
  // been seen: each call looks for new ones. The run keeps the handles open
  // until it ends, so that a tool that has ended can still be asked.
  std::vector<HANDLE> Tools();
  // True when a tool has been seen and all seen tools have ended.
  bool ToolsEnded();

  // The caption of page `index` of the page control, read from the
  // program's memory.
  std::wstring TabCaption(HWND tab_control, int index) const;

  // Waits for the program to end, `limit_ms` scaled; true and its exit code
  // when it did.
  bool WaitForExit(int limit_ms, DWORD* exit_code);
  // Ends the program if it still runs: asks its window to close, as a
  // person would, and ends it by force when it does not. Then ends any of
  // its tools that still run. True when the program ended on its own.
  bool End();
  // End, and ready for another Start.
  void Reset();

  HANDLE Process() const { return process_.get(); }
  DWORD ProcessId() const { return process_id_; }

 private:
  void LookForNewTools();

  UniqueKernelHandle process_;
  DWORD process_id_ = 0;
  DWORD thread_id_ = 0;
  HWND form_ = nullptr;
  std::vector<UniqueKernelHandle> tools_;
  std::vector<DWORD> tool_ids_;
};

}  // namespace quelmora::test
