// Checks in a row, each in a window of its own: once settled, the
// process's kernel handles and GDI and USER objects return to their level
// every time, and nothing is left in the temporary directory. (Under Wine
// the GDI and USER counts read 0: there only the handles say something.)
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/handle_count_win.h"
#include "tests/support/stand_in_tool.h"
#include "ui/checker_forms.h"
#include "ui/control_ids.h"

namespace quelmora {
namespace {

using test::ApplyToThisProcess;
using test::EnvironmentChanges;
namespace stand_in = test::stand_in;

struct ResourceCounts {
  DWORD handles = 0;
  DWORD gdi_objects = 0;
  DWORD user_objects = 0;
};

ResourceCounts CountResources() {
  ResourceCounts counts;
  counts.handles = test::OwnHandleCount();
  counts.gdi_objects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  counts.user_objects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  return counts;
}

BOOL CALLBACK FindStatusLabel(HWND child, LPARAM found) {
  if (GetDlgCtrlID(child) == kMsgLabelId) *reinterpret_cast<HWND*>(found) = child;
  return TRUE;
}

// Runs one whole check in a new window: show it, let the first activation
// start the check, pump messages until the status settles, then close it
// the way the program does after its message loop.
std::wstring RunOneCheck() {
  TCheckerForm form(GetModuleHandleW(nullptr), L"example.org");
  EXPECT_TRUE(form.Create());
  form.Show(SW_SHOWNORMAL);
  SetForegroundWindow(form.Handle());
  HWND status = nullptr;
  EnumChildWindows(form.Handle(), FindStatusLabel, reinterpret_cast<LPARAM>(&status));
  std::wstring text;
  const DWORD deadline = GetTickCount() + 20000;
  while (GetTickCount() < deadline) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!form.PreTranslateMessage(msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
    wchar_t buffer[256] = L"";
    GetWindowTextW(status, buffer, 256);
    text = buffer;
    if (text == L"Build 99.1" || text == L"Error!") break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
  form.Close();
  return text;
}

// Enough checks to let the counts settle, then enough to see that each
// check gives back what it took: one handle kept per check fails the first
// of them.
constexpr int kChecks = 6;
constexpr int kSettlingChecks = 3;

TEST(RepeatedChecks, ResourcesReturnToTheirLevelAfterEachCheck) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring dir = std::wstring(temp) + L"quelmora-repeat\\";
  CreateDirectoryW(dir.c_str(), nullptr);
  EnvironmentChanges changes = stand_in::EnvironmentFor(
      {.report = std::wstring(QUELMORA_FIXTURE_DIR_W) + L"/sample-report.txt"});
  changes.insert(changes.begin(), {{L"TMP", dir}, {L"TEMP", dir}});
  ApplyToThisProcess(changes);

  // The first checks make the system create what it then keeps for the rest
  // of the process (under Wine at times a few handles, over the first two or
  // three checks); once settled, every check must give back all it took, so
  // the counts after each later check all equal the count before them.
  ResourceCounts level;
  for (int i = 1; i <= kChecks; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(RunOneCheck(), L"Build 99.1");
    const ResourceCounts now = CountResources();
    if (i <= kSettlingChecks) {
      level = now;
      continue;
    }
    EXPECT_EQ(now.handles, level.handles);
    EXPECT_EQ(now.gdi_objects, level.gdi_objects);
    EXPECT_EQ(now.user_objects, level.user_objects);
  }
  std::printf("after every check: %lu handles, %lu GDI objects, %lu USER objects\n",
              static_cast<unsigned long>(level.handles),
              static_cast<unsigned long>(level.gdi_objects),
              static_cast<unsigned long>(level.user_objects));
  EXPECT_TRUE(test::FilesIn(dir).empty());
  RemoveDirectoryW(dir.c_str());
}

}  // namespace
}  // namespace quelmora
