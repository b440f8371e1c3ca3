// Program entry: one window, one message loop, exit code 0; 1 when the
// window cannot be created, after the user has been told why.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include "ui/checker_forms.h"

// QUELMORA_HOME_PAGE, the home page's address without its scheme, is a
// setting of the build (CMakeLists.txt).

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
  INITCOMMONCONTROLSEX controls{sizeof(controls),
                                ICC_TAB_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  // Screen readers reach the window's accessible objects through COM, and
  // the shell prefers it for opening the home page. Without it the window
  // still works, only less well for them.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  struct ComApartment {
    bool joined;
    ~ComApartment() {
      if (joined) CoUninitialize();
    }
  } apartment{SUCCEEDED(com)};

  quelmora::TCheckerForm CheckerForm(instance, QUELMORA_HOME_PAGE);
  if (!CheckerForm.Create()) return 1;
  CheckerForm.Show(show_command);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (!CheckerForm.PreTranslateMessage(msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  CheckerForm.Close();
  return 0;
}
