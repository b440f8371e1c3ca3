// The ways out that a person does not choose: the program killed while the
// tool runs, an error that escapes a handler, and a window that cannot be
// made.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/registry_override.h"
#include "tests/ui/screen_pixels.h"
#include "tests/ui/window_test.h"

namespace quelmora::test {
namespace {

#ifdef QUELMORA_PROGRAM_HAS_TEST_SWITCHES
constexpr bool kProgramHasTestSwitches = true;
#else
constexpr bool kProgramHasTestSwitches = false;
#endif

bool Ended(HANDLE process) {
  return WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
}

std::string FileText(const std::wstring& path) {
  std::string text;
  for (const std::string& line : FileLines(path)) text += line + "\n";
  return text;
}

// Killed from outside (Task Manager's "End task", an installer), the
// program takes its tool along, and whatever the tool started; the report
// of the killed run is all it leaves, and the next start removes it and
// nothing else.
TEST_F(WindowTest, KillingTheProgramEndsTheToolAndTheNextStartRemovesItsReport) {
  const std::vector<std::wstring> others = {temp_dir_ + L"keep.txt", temp_dir_ + L"~11.tmp",
                                            temp_dir_ + L"~10.txt"};
  for (const std::wstring& path : others) {
    ASSERT_TRUE(WriteWholeFile(path, "not the program's\n")) << Narrow(path);
  }
  const std::wstring child_log = root_ + L"child.log";
  extra_environment_ = {{stand_in::kChildLog, child_log}};
  ASSERT_NO_FATAL_FAILURE(Start(L"partial-hang"));
  ASSERT_NO_FATAL_FAILURE(WaitForToolRunning());
  ASSERT_TRUE(WaitUntil(
      [&] { return FileLines(child_log).size() == 1 && PathExists(ReportPath()); }, kStartLimitMs))
      << "the tool did not start its child and its report";
  const DWORD child_id = static_cast<DWORD>(std::stoul(FileLines(child_log)[0]));
  const UniqueKernelHandle child(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, child_id));
  ASSERT_TRUE(child);
  const std::vector<HANDLE> tools = run_.Tools();
  ASSERT_EQ(tools.size(), 1u);

  ASSERT_TRUE(TerminateProcess(run_.Process(), 1));
  EXPECT_TRUE(WaitUntil([&] { return Ended(tools[0]) && Ended(child.get()); }, 10000))
      << "tool ended: " << Ended(tools[0]) << ", its child ended: " << Ended(child.get());
  if (!Ended(child.get())) TerminateProcess(child.get(), 1);
  // The killed run's report is left, until the next start.
  EXPECT_TRUE(PathExists(ReportPath()));
  run_.Reset();

  extra_environment_.clear();
  ASSERT_NO_FATAL_FAILURE(Start(L"write"));
  ASSERT_NO_FATAL_FAILURE(WaitForCheckEnd());
  EXPECT_EQ(Status(), L"Build 99.1");
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectCleanExit());
  EXPECT_FALSE(PathExists(ReportPath()));
  std::vector<std::wstring> left = FilesIn(temp_dir_);
  std::vector<std::wstring> expected = {L"keep.txt", L"~10.txt", L"~11.tmp"};
  std::sort(left.begin(), left.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  for (const std::wstring& path : others) EXPECT_EQ(FileText(path), "not the program's\n");
}

struct MessageBoxParts {
  HWND text = nullptr;
  HWND icon = nullptr;
  std::vector<HWND> buttons;
};

BOOL CALLBACK CollectMessageBoxPart(HWND child, LPARAM param) {
  auto* parts = reinterpret_cast<MessageBoxParts*>(param);
  wchar_t name[64] = {};
  GetClassNameW(child, name, 64);
  const std::wstring kind = name;
  const LONG style = GetWindowLongW(child, GWL_STYLE);
  if (_wcsicmp(kind.c_str(), L"Button") == 0) {
    parts->buttons.push_back(child);
  } else if (_wcsicmp(kind.c_str(), L"Static") == 0) {
    if ((style & SS_TYPEMASK) == SS_ICON) {
      parts->icon = child;
    } else if (!TextOf(child).empty()) {
      parts->text = child;
    }
  }
  return TRUE;
}

// Of the system's message box icons, the one whose picture `shown` is
// closest to.
const char* ClosestIcon(const Pixels& shown) {
  const struct {
    const char* name;
    const wchar_t* id;
  } icons[] = {{"error", IDI_ERROR},
               {"warning", IDI_WARNING},
               {"information", IDI_INFORMATION},
               {"question", IDI_QUESTION}};
  const char* closest = "none";
  size_t fewest = shown.data.size() + 1;
  for (const auto& icon : icons) {
    const Pixels drawn = DrawIconPicture(LoadIconW(nullptr, icon.id), shown.width, shown.height,
                                         shown.at(shown.width - 1, shown.height - 1));
    size_t differing = 0;
    for (size_t i = 0; i < shown.data.size() && i < drawn.data.size(); ++i) {
      if (shown.data[i] != drawn.data[i]) ++differing;
    }
    if (differing < fewest) {
      fewest = differing;
      closest = icon.name;
    }
  }
  return closest;
}

// Waits for the program's error box: `text`, the program's name as the
// caption, the error icon and only OK, owned by `owner`. `box` gets the box
// and `ok` its OK button.
void ExpectErrorBox(const ProgramRun& run, int limit_ms, HWND owner, const std::wstring& text,
                    HWND* box, HWND* ok) {
  ASSERT_TRUE(WaitUntil(
      [&] {
        *box = run.FindTopLevel(L"#32770");
        return *box != nullptr && IsWindowVisible(*box);
      },
      limit_ms))
      << "no message box; status " << Narrow(TextOf(run.Control(kMsgLabelId)));
  EXPECT_EQ(TextOf(*box), L"Quelmora");
  EXPECT_EQ(GetWindow(*box, GW_OWNER), owner);
  MessageBoxParts parts;
  EnumChildWindows(*box, CollectMessageBoxPart, reinterpret_cast<LPARAM>(&parts));
  ASSERT_NE(parts.text, nullptr);
  EXPECT_EQ(TextOf(parts.text), text);
  ASSERT_EQ(parts.buttons.size(), 1u);
  EXPECT_EQ(GetDlgCtrlID(parts.buttons[0]), IDOK);
  EXPECT_EQ(TextOf(parts.buttons[0]), L"OK");
  ASSERT_NE(parts.icon, nullptr);
  EXPECT_TRUE(WaitUntil(
      [&] { return std::string(ClosestIcon(CaptureClient(parts.icon))) == "error"; }, 5000))
      << "the icon looks like the " << ClosestIcon(CaptureClient(parts.icon)) << " icon";
  *ok = parts.buttons[0];
}

// Presses OK in `box`, which then goes.
void PressOk(HWND box, HWND ok) {
  SendMessageW(ok, BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 10000)) << "OK did not close the box";
}

// An error that escapes a handler is told in a modal box: its message, the
// program's name as the caption, the error icon and OK, the window disabled
// while it is open. One while the results of a good reading are shown ends
// the check in the error state rather than with the status still moving,
// and the window goes on working and closes as usual. (The test build's
// switch makes showing the third list fail, as running out of memory
// would.)
TEST_F(WindowTest, AnErrorWhileShowingTheResultsIsToldAndEndsInTheErrorState) {
  if (!kProgramHasTestSwitches) GTEST_SKIP() << "this build of the program has no test switches";
  extra_environment_ = {{L"QUELMORA_TEST_FAIL_SHOWING_RESULTS", L"1"}};
  ASSERT_NO_FATAL_FAILURE(Start(L"write"));
  HWND box = nullptr, ok = nullptr;
  ASSERT_NO_FATAL_FAILURE(ExpectErrorBox(run_, kCheckLimitMs, run_.Form(),
                                         L"The results cannot be shown (a test switch says so).",
                                         &box, &ok));
  EXPECT_FALSE(IsWindowEnabled(run_.Form()));
  // Behind the box the check has ended in the error state.
  EXPECT_EQ(Status(), L"Error!");
  EXPECT_FALSE(ProgressVisible());
  for (const std::wstring& memo : Memos()) EXPECT_EQ(memo, L"");

  ASSERT_NO_FATAL_FAILURE(PressOk(box, ok));
  EXPECT_TRUE(IsWindowEnabled(run_.Form()));
  ASSERT_NO_FATAL_FAILURE(BringToFront());
  TypeKeys({VK_MENU}, {'3'});
  EXPECT_TRUE(WaitUntil([&] { return VisiblePages() == std::vector<int>{2}; }, 10000));
  EXPECT_EQ(Status(), L"Error!");
  EXPECT_EQ(run_.FindTopLevel(L"#32770"), nullptr) << "a second box";
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectCleanExit());
}

// Without the timer nothing would watch the tool: a timer that cannot be
// started is told, and the check ends in the error state with the tool
// stopped and nothing of it left, rather than with "Check ." for good.
// (The test build's switch makes starting the timer fail; the tool is
// stopped before it could be seen from here.)
TEST_F(WindowTest, ATimerThatCannotBeStartedIsToldAndTheToolIsStopped) {
  if (!kProgramHasTestSwitches) GTEST_SKIP() << "this build of the program has no test switches";
  extra_environment_ = {{L"QUELMORA_TEST_FAIL_STARTING_TIMER", L"1"}};
  ASSERT_NO_FATAL_FAILURE(Start(L"partial-hang"));
  HWND box = nullptr, ok = nullptr;
  ASSERT_NO_FATAL_FAILURE(
      ExpectErrorBox(run_, kStartLimitMs, run_.Form(),
                     L"The check cannot be watched: SetTimer failed (error 1816).", &box, &ok));
  EXPECT_EQ(Status(), L"Error!");
  EXPECT_FALSE(ProgressVisible());
  for (HANDLE tool : run_.Tools()) EXPECT_EQ(WaitForSingleObject(tool, 0), WAIT_OBJECT_0);
  EXPECT_FALSE(PathExists(ReportPath()));

  ASSERT_NO_FATAL_FAILURE(PressOk(box, ok));
  EXPECT_EQ(Status(), L"Error!");
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectCleanExit());
  EXPECT_TRUE(FilesIn(temp_dir_).empty());
}

// A window that cannot be made whole does not show half made: the program
// says why in a box of its own and, once that is closed, ends with an
// error exit code, having started nothing. (The test build's switch makes
// the status label's creation fail.)
TEST_F(WindowTest, AComponentThatCannotBeCreatedIsToldAndTheProgramEndsWithAnError) {
  if (!kProgramHasTestSwitches) GTEST_SKIP() << "this build of the program has no test switches";
  extra_environment_ = {{L"QUELMORA_TEST_FAIL_CREATING_STATUS", L"1"}};
  ASSERT_NO_FATAL_FAILURE(Launch(L"write"));
  // The same failure here gives the error code to expect.
  EXPECT_EQ(CreateWindowExW(0, L"QuelmoraNoSuchClass", L"", WS_CHILD, 0, 0, 0, 0, HWND_MESSAGE,
                            nullptr, GetModuleHandleW(nullptr), nullptr),
            nullptr);
  const std::wstring error = std::to_wstring(GetLastError());
  HWND box = nullptr, ok = nullptr;
  ASSERT_NO_FATAL_FAILURE(ExpectErrorBox(
      run_, kStartLimitMs, nullptr,
      L"The window's component MsgLabel cannot be created: CreateWindowExW failed (error " + error +
          L").",
      &box, &ok));
  EXPECT_EQ(run_.FindTopLevel(kCheckerFormClass), nullptr) << "a window half made";

  SendMessageW(ok, BM_CLICK, 0, 0);
  DWORD exit_code = 0;
  ASSERT_TRUE(run_.WaitForExit(kExitLimitMs, &exit_code)) << "the program did not end";
  EXPECT_EQ(exit_code, 1u);
  EXPECT_TRUE(ToolLog().empty());
  EXPECT_TRUE(FilesIn(temp_dir_).empty());
}

// For as long as it lives, the shell opens http addresses with a program
// that is not there. The test prefix's stand-in browser comes back
// afterwards, and at every set-up of the prefix should a test end early.
class NoBrowser {
 public:
  NoBrowser()
      : command_(HKEY_CLASSES_ROOT, L"http\\shell\\open\\command", L"",
                 std::wstring(L"\"C:\\windows\\quelmora-no-browser.exe\" \"%1\"")) {}
  bool ok() const { return command_.ok(); }

 private:
  RegistryOverride command_;
};

// A home page that cannot be opened (no program is there to open web
// addresses) is told in a box, and the check goes on behind it.
TEST_F(WindowTest, AHomePageThatCannotBeOpenedIsToldAndTheCheckGoesOn) {
  if (!UnderWine()) {
    GTEST_SKIP() << "on Windows the program that opens http addresses is the user's choice, "
                    "which Windows guards: a test cannot take it away for a moment";
  }
  NoBrowser no_browser;
  ASSERT_TRUE(no_browser.ok());
  extra_environment_ = {{stand_in::kDelayMs, L"3000"}};
  ASSERT_NO_FATAL_FAILURE(Start(L"write"));
  ASSERT_NO_FATAL_FAILURE(WaitForToolRunning());
  ASSERT_NO_FATAL_FAILURE(BringToFront());
  MoveMouseTo(CentreOf(Child(kHomeLabelId)));
  ClickMouse();
  HWND box = nullptr, ok = nullptr;
  ASSERT_NO_FATAL_FAILURE(ExpectErrorBox(
      run_, 15000, run_.Form(), L"The home page cannot be opened: ShellExecuteW failed (error 2).",
      &box, &ok));

  ASSERT_NO_FATAL_FAILURE(WaitForCheckEnd());
  EXPECT_EQ(Status(), L"Build 99.1");
  EXPECT_EQ(ToolLog().size(), 1u);
  ASSERT_NO_FATAL_FAILURE(PressOk(box, ok));
  EXPECT_TRUE(IsWindowEnabled(run_.Form()));
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectCleanExit());
}

}  // namespace
}  // namespace quelmora::test
