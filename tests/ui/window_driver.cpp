/*
 * Drives a program from outside, as a person and the system would: it starts the process, finds
 * its windows, reads their texts, sends real keyboard and mouse input, and ends it again. A
 * ProgramRun goes from Start to WaitForWindow, which sets the form and thread that Control and
 * FocusedControl depend on, and then to WaitForExit or Reset. Child processes named dxdiag.exe are
 * gathered along the way by repeated looks at the process list, so that End can stop them too.
 * Nearly all waits pass through Scaled, which stretches them for slow machines.
 */
#include "tests/ui/window_driver.h"

#include <commctrl.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdlib>

#include "ui/control_ids.h"

namespace quelmora::test {

namespace {

// Compares ordinally and without regard to case, as Windows treats both environment variable names
// and file names, so "Path" and "PATH" are one variable.
bool SameName(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// This process's environment with the changes applied, as a block for
// CreateProcessW.
std::vector<wchar_t> EnvironmentBlock(const EnvironmentChanges& changes) {
  std::vector<std::wstring> entries;
  if (wchar_t* strings = GetEnvironmentStringsW()) {
    for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1) {
      // For an entry such as "=C:=C:\src" the search from index 1 passes over the leading sign and
      // finds the one at index 3, giving the name "=C:".
      const std::wstring text(entry);
      // Names of the per-drive current directories start with '='.
      const size_t equals = text.find(L'=', 1);
      const std::wstring name = text.substr(0, equals);
      const bool replaced = std::any_of(changes.begin(), changes.end(),
                                        [&](const auto& c) { return SameName(c.first, name); });
      // A changed variable is dropped here whatever its new value, and the loop below adds it back
      // only if that value is not empty. A change to an empty value therefore removes the
      // variable.
      if (!replaced) entries.push_back(text);
    }
    FreeEnvironmentStringsW(strings);
  }
  for (const auto& [name, value] : changes) {
    if (!value.empty()) entries.push_back(name + L"=" + value);
  }
  std::vector<wchar_t> block;
  for (const std::wstring& entry : entries) {
    block.insert(block.end(), entry.begin(), entry.end());
    block.push_back(L'\0');
  }
  // Each entry has its own terminator; this further one is the empty string that marks the end of
  // the block.
  block.push_back(L'\0');
  return block;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

}  // namespace

// The factor is read from the environment once, at the first call. Unset, not a number, zero or
// negative all give 1, so limits can be stretched but not shortened: with a value of 3, 60000 ms
// becomes 180000 ms.
int Scaled(int limit_ms) {
  static const int scale = [] {
    const int value = _wtoi(GetEnv(L"QUELMORA_TEST_TIME_SCALE").c_str());
    return value > 1 ? value : 1;
  }();
  return limit_ms * scale;
}

// Tests the condition before looking at the clock, so it is evaluated at least once even with a
// limit of 0, and once more after the last pause. The limit is checked only between evaluations,
// so a condition that itself blocks can make the wait longer. `limit_ms` is scaled here; callers
// pass it unscaled.
bool WaitUntil(const std::function<bool()>& done, int limit_ms) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(Scaled(limit_ms));
  for (;;) {
    if (done()) return true;
    if (GetTickCount64() >= end) return false;
    // Windows of this thread, if any, keep answering meanwhile.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    // The queue is emptied completely, because the wait above wakes for newly arrived messages and
    // not for ones already seen and left behind.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

namespace {

// EnumChildWindows also visits children of children, so one flag covers the whole tree. Hidden
// windows are passed over, and returning FALSE stops the enumeration at the first window still
// waiting to paint.
BOOL CALLBACK FindPendingPaint(HWND child, LPARAM pending) {
  if (!IsWindowVisible(child) || !GetUpdateRect(child, nullptr, FALSE)) return TRUE;
  *reinterpret_cast<bool*>(pending) = true;
  return FALSE;
}

}  // namespace

bool NothingLeftToPaint(HWND window) {
  // With no rectangle and no erasing asked for, this only queries the update region and leaves it
  // as it was.
  if (GetUpdateRect(window, nullptr, FALSE)) return false;
  bool pending = false;
  EnumChildWindows(window, FindPendingPaint, reinterpret_cast<LPARAM>(&pending));
  return !pending;
}

bool WaitUntilPainted(HWND window, int limit_ms) {
  return WaitUntil([&] { return NothingLeftToPaint(window); }, limit_ms);
}

// Sends the messages itself because GetWindowTextW does not fetch the text of a control in another
// process. A window that is hung or does not answer in time gives an empty string, which callers
// cannot tell from an empty text.
std::wstring TextOf(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, Scaled(kAnswerLimitMs),
                           &length)) {
    return {};
  }
  // One character more than the length, for the terminator that WM_GETTEXT writes and counts as
  // part of the buffer size.
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, Scaled(kAnswerLimitMs), &copied)) {
    return {};
  }
  // The text may change between the two messages. If it shrinks from 9 to 7 characters, 7 are
  // copied and kept; if it grows, the copy is cut to the 9 there was room for.
  text.resize(std::min<size_t>(copied, length));
  return text;
}

RECT RectIn(HWND window, HWND parent) {
  RECT rect{};
  GetWindowRect(window, &rect);
  // A RECT is laid out as two POINTs, so both corners are converted in one call.
  MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

SIZE ClientSize(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

// Presses the modifiers in order, taps each key, then releases the modifiers in reverse: Alt with
// '1' becomes Alt down, 1 down, 1 up, Alt up. The input goes to whichever window has the keyboard
// focus, so the target must be in the foreground first.
void TypeKeys(const std::vector<WORD>& modifiers, const std::vector<WORD>& keys) {
  auto key = [](WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
  };
  std::vector<INPUT> inputs;
  for (WORD m : modifiers) inputs.push_back(key(m, false));
  for (WORD k : keys) {
    inputs.push_back(key(k, false));
    inputs.push_back(key(k, true));
  }
  for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) inputs.push_back(key(*m, true));
  // Sent as one batch, so that no other input can fall between a modifier and its key.
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void MoveMouseTo(POINT screen_point) {
  // Absolute positions run from 0 to 65535 across the primary screen.
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Dividing by width - 1 makes the last pixel reach the end of the range: on a screen 1920 wide,
  // x = 0 gives 0, x = 960 gives 32785 and x = 1919 gives 65535.
  input.mi.dx = MulDiv(screen_point.x, 65535, width - 1);
  input.mi.dy = MulDiv(screen_point.y, 65535, height - 1);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof(INPUT));
}

// Clicks wherever the pointer is, so MoveMouseTo comes first.
void ClickMouse() {
  INPUT inputs[2] = {};
  inputs[0].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[1].type = INPUT_MOUSE;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, inputs, sizeof(INPUT));
}

// The result is in screen coordinates, as MoveMouseTo takes them.
POINT CentreOf(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  ClientToScreen(window, &centre);
  return centre;
}

// Returns standard output and standard error mixed in one string. `exit_code` becomes -2 when the
// program cannot be started, with the reason left in GetLastError, and stays -1 when there is no
// pipe or the program has to be terminated.
std::string RunAndCapture(const std::wstring& program, const std::wstring& arguments,
                          int* exit_code) {
  *exit_code = -1;
  SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
  UniqueKernelHandle read_end, write_end;
  if (!CreatePipe(read_end.put(), write_end.put(), &inheritable, 0)) return {};
  // CreatePipe made both ends inheritable, but the program needs only the writing one.
  SetHandleInformation(read_end.get(), HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write_end.get();
  startup.hStdError = write_end.get();
  startup.hStdInput = nullptr;
  // Quoted so that a path with spaces stays one argument, and held in a string of its own because
  // CreateProcessW may write to the command line it is given.
  std::wstring command = L"\"" + program + L"\" " + arguments;
  PROCESS_INFORMATION info{};
  const BOOL started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE,
                                      CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info);
  // Kept now, since closing the pipe end below may overwrite the last error; it is set again just
  // before returning.
  const DWORD start_error = started ? 0 : GetLastError();
  // Only the program keeps the writing end: the reading below ends when it
  // ends.
  write_end.reset();
  std::string output;
  if (!started) {
    *exit_code = -2;
  } else {
    const UniqueProcess process(info);
    char chunk[65536];
    DWORD got = 0;
    // Reading comes before waiting for the process: a program that fills the pipe blocks until
    // someone reads, and would then never end.
    while (ReadFile(read_end.get(), chunk, sizeof chunk, &got, nullptr) && got > 0) {
      output.append(chunk, got);
    }
    // A program can close its output before it ends, so its end is awaited separately. This limit
    // starts to run once the output is finished.
    if (WaitForSingleObject(process.process.get(), Scaled(60000)) == WAIT_OBJECT_0) {
      DWORD code = 0;
      GetExitCodeProcess(process.process.get(), &code);
      *exit_code = static_cast<int>(code);
    } else {
      TerminateProcess(process.process.get(), 1);
    }
  }
  SetLastError(start_error);
  return output;
}

// ---------------------------------------------------------------------------

ProgramRun::~ProgramRun() {
  Reset();
}

// End must come first, because it needs the process, its id, the form and the tools that are
// cleared after it. Afterwards the object is ready for another Start.
void ProgramRun::Reset() {
  End();
  tools_.clear();
  tool_ids_.clear();
  process_.reset();
  process_id_ = 0;
  thread_id_ = 0;
  form_ = nullptr;
}

// Returns as soon as the process exists, without waiting for a window. Call Reset before starting
// again on the same object: WaitForWindow would otherwise accept the form of the earlier run.
bool ProgramRun::Start(const std::wstring& program, const EnvironmentChanges& changes,
                       WORD show_command, const std::wstring& current_directory) {
  std::vector<wchar_t> environment = EnvironmentBlock(changes);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = show_command;
  std::wstring command = L"\"" + program + L"\"";
  PROCESS_INFORMATION info{};
  // The environment block is made of wide characters, which CreateProcessW assumes only when
  // CREATE_UNICODE_ENVIRONMENT is given.
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE,
                      CREATE_UNICODE_ENVIRONMENT, environment.data(),
                      current_directory.empty() ? nullptr : current_directory.c_str(), &startup,
                      &info)) {
    return false;
  }
  UniqueProcess started(info);
  process_ = std::move(started.process);
  process_id_ = info.dwProcessId;
  return true;
}

namespace {

// Enumeration callbacks are named functions: 32-bit Windows calls them with
// the stdcall convention, which a lambda does not have.
struct ControlSearch {
  int id;
  HWND found;
};

BOOL CALLBACK MatchControl(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<ControlSearch*>(param);
  if (GetDlgCtrlID(window) != search->id) return TRUE;
  search->found = window;
  return FALSE;
}

struct TopLevelSearch {
  DWORD process_id;
  const wchar_t* window_class;  // null: any visible window
  HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<TopLevelSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->process_id) return TRUE;
  // A window sought by class matches even while hidden, so callers that need it visible check that
  // themselves.
  if (search->window_class ? ClassOf(window) != search->window_class : !IsWindowVisible(window)) {
    return TRUE;
  }
  search->found = window;
  return FALSE;
}

}  // namespace

HWND ProgramRun::FindTopLevel(const wchar_t* window_class) const {
  TopLevelSearch search{process_id_, window_class, nullptr};
  EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND ProgramRun::WaitForWindow(int limit_ms) {
  auto find = [this] {
    // Found as soon as it exists; its controls are there once it is shown.
    // It must answer messages, too: a program that has not yet reached its
    // message loop counts as hung after five seconds, and reads of its
    // window's texts would then fail at once (on a slow machine, that
    // first while can be longer).
    HWND found = FindTopLevel(kCheckerFormClass);
    DWORD_PTR ignored = 0;
    if (found && IsWindowVisible(found) &&
        SendMessageTimeoutW(found, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, Scaled(kAnswerLimitMs),
                            &ignored)) {
      form_ = found;
    }
    return form_ != nullptr;
  };
  if (!WaitUntil(find, limit_ms)) return nullptr;
  // FocusedControl needs this thread id; before this point it has no thread of the program to ask
  // about.
  thread_id_ = GetWindowThreadProcessId(form_, nullptr);
  return form_;
}

// Needs the form from WaitForWindow: given a null parent, EnumChildWindows goes through the
// top-level windows instead. Returns null when no control has the id.
HWND ProgramRun::Control(int id) const {
  ControlSearch search{id, nullptr};
  EnumChildWindows(form_, MatchControl, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// GetFocus would tell only of the calling thread's own windows, so the program's window thread is
// asked instead.
HWND ProgramRun::FocusedControl() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  if (!GetGUIThreadInfo(thread_id_, &info)) return nullptr;
  return info.hwndFocus;
}

// Includes tools that have already ended. The handles still belong to this object and are closed
// by Reset, so callers must not close them.
std::vector<HANDLE> ProgramRun::Tools() {
  LookForNewTools();
  std::vector<HANDLE> tools;
  for (const UniqueKernelHandle& tool : tools_) tools.push_back(tool.get());
  return tools;
}

// Adds the program's dxdiag.exe children not yet known. One that starts and ends between two looks
// is missed, so callers look often enough to catch it running.
void ProgramRun::LookForNewTools() {
  if (!process_id_) return;
  const UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
       more = Process32NextW(snapshot.get(), &entry)) {
    if (entry.th32ParentProcessID != process_id_) continue;
    if (!SameName(entry.szExeFile, L"dxdiag.exe")) continue;
    // Comparing ids is enough, because Windows does not give an id to another process while a
    // handle to the old one is open, and tools_ holds such a handle.
    if (std::find(tool_ids_.begin(), tool_ids_.end(), entry.th32ProcessID) != tool_ids_.end()) {
      continue;
    }
    UniqueKernelHandle tool(
        OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                    entry.th32ProcessID));
    // The id is recorded only along with a handle, so a process that could not be opened is tried
    // again at the next look.
    if (!tool) continue;
    tool_ids_.push_back(entry.th32ProcessID);
    tools_.push_back(std::move(tool));
  }
}

bool ProgramRun::ToolsEnded() {
  LookForNewTools();
  // False while no tool has been seen, so that waiting on this does not succeed before the first
  // one has started.
  return !tools_.empty() &&
         std::all_of(tools_.begin(), tools_.end(), [](const UniqueKernelHandle& tool) {
           return WaitForSingleObject(tool.get(), 0) == WAIT_OBJECT_0;
         });
}

std::wstring ProgramRun::TabCaption(HWND tab_control, int index) const {
  // TCM_GETITEMW carries pointers that mean nothing in another process: the
  // item and its text buffer are placed in the program's own memory.
  constexpr size_t kTextChars = 256;
  // One block holds the item with its text buffer right behind it. `remote_text` is an address in
  // the program and must not be dereferenced here.
  const size_t size = sizeof(TCITEMW) + kTextChars * sizeof(wchar_t);
  HANDLE process = process_.get();
  void* remote = VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (!remote) return {};
  auto* remote_text = reinterpret_cast<wchar_t*>(static_cast<char*>(remote) + sizeof(TCITEMW));
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = remote_text;
  item.cchTextMax = static_cast<int>(kTextChars);
  std::wstring caption;
  DWORD_PTR ok = 0;
  if (WriteProcessMemory(process, remote, &item, sizeof(item), nullptr) &&
      SendMessageTimeoutW(tab_control, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(remote),
                          SMTO_ABORTIFHUNG, Scaled(kAnswerLimitMs), &ok) &&
      ok) {
    TCITEMW answer{};
    // Zeroed, and read one character short: at most 255 characters come across, so the text is
    // terminated even if the caption fills the buffer.
    wchar_t text[kTextChars] = {};
    // The control may answer with a pointer of its own instead of filling
    // the buffer.
    if (ReadProcessMemory(process, remote, &answer, sizeof(answer), nullptr) &&
        ReadProcessMemory(process, answer.pszText, text, sizeof(text) - sizeof(wchar_t), nullptr)) {
      caption = text;
    }
  }
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  return caption;
}

// Leaves `exit_code` untouched when it returns false, which is also the answer when no process was
// started. The handle is kept, so the question can be asked again.
bool ProgramRun::WaitForExit(int limit_ms, DWORD* exit_code) {
  if (!process_ ||
      WaitForSingleObject(process_.get(), static_cast<DWORD>(Scaled(limit_ms))) != WAIT_OBJECT_0) {
    return false;
  }
  GetExitCodeProcess(process_.get(), exit_code);
  return true;
}

// Asks the program to close and terminates it if it does not within the limit, then stops any tool
// still running. False means the program itself had to be terminated; having to stop a tool does
// not change the result.
bool ProgramRun::End() {
  bool forced = false;
  if (process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
    // Its checker window, or else whichever window it shows.
    HWND window = form_ ? form_ : FindTopLevel(nullptr);
    if (window) PostMessageW(window, WM_CLOSE, 0, 0);
    // Without a window there is nothing to send the request to, so the program is terminated at
    // once.
    if (!window || WaitForSingleObject(process_.get(), Scaled(10000)) != WAIT_OBJECT_0) {
      LookForNewTools();  // the tools it started, found while it still runs
      TerminateProcess(process_.get(), 1);
      WaitForSingleObject(process_.get(), Scaled(5000));
      forced = true;
    }
  }
  // A tool whose launch the program was in the middle of when it was ended
  // may take a moment to be listed; a program that closed itself has
  // completed every launch it began.
  const ULONGLONG end = GetTickCount64() + (forced ? Scaled(2000) : 0);
  // The body runs at least once, so a program that closed by itself still gets one sweep for
  // tools; after a forced end the sweep repeats about every 100 ms for two seconds, before
  // scaling.
  do {
    LookForNewTools();
    for (const UniqueKernelHandle& tool : tools_) {
      if (WaitForSingleObject(tool.get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(tool.get(), 1);
        WaitForSingleObject(tool.get(), Scaled(5000));
      }
    }
    if (GetTickCount64() < end) Sleep(100);
  } while (GetTickCount64() < end);
  return !forced;
}

}  // namespace quelmora::test
