// The window for a screen reader: what it reads of each control, and the
// announcement of the check's outcome.
#include <windows.h>

#include <gtest/gtest.h>
#include <oleacc.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/under_wine_win.h"
#include "tests/ui/accessibility_reader.h"
#include "tests/ui/window_test.h"

namespace quelmora::test {
namespace {

// Wine's own accessible objects know no buttons, labels, group boxes,
// progress bars or tab controls: they call each "client". Where the
// program leaves a role to the system, that is accepted under Wine only
// (UnderWine).

// After a check of the sample report, with the first page showing and the
// focus on Close.
TEST_F(WindowTest, ScreenReaderReadsWhatEachControlIs) {
  ASSERT_NO_FATAL_FAILURE(Start(L"write"));
  ASSERT_NO_FATAL_FAILURE(WaitForCheckEnd());
  ASSERT_EQ(Status(), L"Build 99.1");
  ASSERT_TRUE(WaitUntil([&] { return run_.FocusedControl() == Child(kCloseButtonId); }, 10000));

  constexpr long kFocusable = STATE_SYSTEM_FOCUSABLE;
  constexpr long kHidden = STATE_SYSTEM_INVISIBLE;
  const std::wstring home = Widen(QUELMORA_HOME_PAGE);
  const struct {
    const char* control;
    int id;
    std::optional<std::wstring> name;  // nothing: not checked
    long role;
    bool role_is_the_programs;         // else the system's, which Wine does not know
    long state_set;                    // flags that must be set
    long state_clear;                  // flags that must not be
    std::wstring default_action = {};  // empty: not checked
  } rows[] = {
      {"PageControl", kPageControlId, std::nullopt, ROLE_SYSTEM_PAGETABLIST, false, 0, kHidden},
      {"TabSheet1", kTabSheet1Id, L"1. DirectX Version", ROLE_SYSTEM_PROPERTYPAGE, true, 0,
       kHidden},
      {"TabSheet2", kTabSheet1Id + 1, L"2. DirectX Debug Levels", ROLE_SYSTEM_PROPERTYPAGE, true,
       kHidden, 0},
      {"TabSheet3", kTabSheet1Id + 2, L"3. DirectInput Devices", ROLE_SYSTEM_PROPERTYPAGE, true,
       kHidden, 0},
      {"TabSheet4", kTabSheet1Id + 3, L"4. DirectShow Filters", ROLE_SYSTEM_PROPERTYPAGE, true,
       kHidden, 0},
      {"TabSheet5", kTabSheet1Id + 4, L"5. Video Compressors", ROLE_SYSTEM_PROPERTYPAGE, true,
       kHidden, 0},
      {"TabSheet6", kTabSheet1Id + 5, L"6. Audio Compressors", ROLE_SYSTEM_PROPERTYPAGE, true,
       kHidden, 0},
      {"Memo1", kMemo1Id, L"DirectX Debug Levels", ROLE_SYSTEM_TEXT, true,
       STATE_SYSTEM_READONLY | kFocusable, 0},
      {"Memo2", kMemo1Id + 1, L"DirectInput Devices", ROLE_SYSTEM_TEXT, true,
       STATE_SYSTEM_READONLY | kFocusable, 0},
      {"Memo3", kMemo1Id + 2, L"DirectShow Filters", ROLE_SYSTEM_TEXT, true,
       STATE_SYSTEM_READONLY | kFocusable, 0},
      {"Memo4", kMemo1Id + 3, L"Video Compressors", ROLE_SYSTEM_TEXT, true,
       STATE_SYSTEM_READONLY | kFocusable, 0},
      {"Memo5", kMemo1Id + 4, L"Audio Compressors", ROLE_SYSTEM_TEXT, true,
       STATE_SYSTEM_READONLY | kFocusable, 0},
      {"CloseButton", kCloseButtonId, L"Close", ROLE_SYSTEM_PUSHBUTTON, false,
       kFocusable | STATE_SYSTEM_FOCUSED, 0},
      {"Label2", kLabel2Id, L"Quelmora", ROLE_SYSTEM_STATICTEXT, false, 0, kHidden},
      {"Label3", kLabel3Id, L"(Freeware)", ROLE_SYSTEM_STATICTEXT, false, 0, kHidden},
      {"GroupBox1", kGroupBox1Id, L"Version Information", ROLE_SYSTEM_GROUPING, false, 0, kHidden},
      {"MsgLabel", kMsgLabelId, L"Build 99.1", ROLE_SYSTEM_STATICTEXT, false, 0, kHidden},
      {"CheckProgressBar", kCheckProgressBarId, std::nullopt, ROLE_SYSTEM_PROGRESSBAR, false,
       kHidden, 0},
      {"HomeLabel", kHomeLabelId, home, ROLE_SYSTEM_LINK, true, STATE_SYSTEM_LINKED | kFocusable,
       kHidden, L"Jump"},
  };
  std::printf("%-17s %-26s %-16s %s\n", "control", "name", "role", "state");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.control);
    HWND control = Child(row.id);
    ASSERT_NE(control, nullptr);
    const AccessibleReading read = ReadAccessible(control);
    ASSERT_TRUE(read.found) << "no accessible object";
    std::printf("%-17s %-26s %-16s 0x%lx\n", row.control, Narrow(read.name).c_str(),
                Narrow(RoleText(read.role)).c_str(), static_cast<unsigned long>(read.state));
    if (row.name) {
      EXPECT_EQ(read.name, *row.name);
    }
    if (row.role_is_the_programs || !UnderWine()) {
      EXPECT_EQ(read.role, row.role) << Narrow(RoleText(read.role));
    }
    EXPECT_EQ(read.state & row.state_set, row.state_set) << std::hex << read.state;
    EXPECT_EQ(read.state & row.state_clear, 0) << std::hex << read.state;
    if (!row.default_action.empty()) {
      EXPECT_EQ(read.default_action, row.default_action);
    }
    // A list's value is its whole text.
    if (row.role == ROLE_SYSTEM_TEXT) {
      EXPECT_EQ(read.value, TextOf(control));
    }
  }
}

constexpr DWORD kLiveRegionChanged = 0x8019;  // EVENT_OBJECT_LIVEREGIONCHANGED

// Live-region events seen by an out-of-context hook, as a screen reader
// sees them. The hook calls back on this thread while it waits for
// messages, into a named function: 32-bit Windows calls it with the
// stdcall convention.
struct LiveRegionEvent {
  HWND window;
  LONG object;
  LONG child;
};
std::vector<LiveRegionEvent>* g_live_region_events = nullptr;

void CALLBACK RecordLiveRegionEvent(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child,
                                    DWORD, DWORD) {
  if (g_live_region_events) g_live_region_events->push_back({window, object, child});
}

class LiveRegionHook {
 public:
  LiveRegionHook(DWORD process_id, std::vector<LiveRegionEvent>& events)
      : hook_(SetWinEventHook(kLiveRegionChanged, kLiveRegionChanged, nullptr,
                              RecordLiveRegionEvent, process_id, 0, WINEVENT_OUTOFCONTEXT)) {
    g_live_region_events = &events;
  }
  LiveRegionHook(const LiveRegionHook&) = delete;
  LiveRegionHook& operator=(const LiveRegionHook&) = delete;
  ~LiveRegionHook() {
    if (hook_) UnhookWinEvent(hook_);
    g_live_region_events = nullptr;
  }
  bool ok() const { return hook_ != nullptr; }

 private:
  HWINEVENTHOOK hook_;
};

// The outcome is announced once, from the status label, when the check
// has ended; the moving dots before it are not.
TEST_F(WindowTest, TheOutcomeIsAnnouncedOnceWhenTheCheckEnds) {
  const struct {
    const char* outcome;
    const char* report;
    std::wstring status;
  } cases[] = {
      {"the version", "sample-report.txt", L"Build 99.1"},
      {"an error", "no-version.txt", L"Error!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outcome);
    // Long enough for several ticks of the animation.
    extra_environment_ = {{stand_in::kDelayMs, L"2500"}};
    ASSERT_NO_FATAL_FAILURE(Start(L"write", FixturePath(c.report)));
    HWND status_label = Child(kMsgLabelId);
    std::vector<LiveRegionEvent> events;
    LiveRegionHook hook(run_.ProcessId(), events);
    ASSERT_TRUE(hook.ok());
    ASSERT_NO_FATAL_FAILURE(WaitForToolRunning());
    EXPECT_TRUE(WaitUntil([&] { return Status() == L"Check ..."; }, 10000));
    EXPECT_TRUE(events.empty()) << "announced while the check runs";
    ASSERT_NO_FATAL_FAILURE(WaitForCheckEnd());
    EXPECT_EQ(Status(), c.status);
    EXPECT_TRUE(WaitUntil([&] { return !events.empty(); }, 5000)) << "nothing announced";
    // Every event the program raised has come once it has ended.
    ASSERT_NO_FATAL_FAILURE(CloseAndExpectCleanExit());
    WaitUntil([] { return false; }, 200);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].window, status_label);
    EXPECT_EQ(events[0].object, OBJID_CLIENT);
    EXPECT_EQ(events[0].child, CHILDID_SELF);
    run_.Reset();
  }
}

}  // namespace
}  // namespace quelmora::test
