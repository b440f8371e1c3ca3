// Pages and the keyboard: captions, the keys that select pages, and where
// the keyboard focus goes.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/ui/window_test.h"

namespace quelmora::test {
namespace {

const wchar_t* const kPageCaptions[kPageCount] = {
    L"&1. DirectX Version",    L"&2. DirectX Debug Levels", L"&3. DirectInput Devices",
    L"&4. DirectShow Filters", L"&5. Video Compressors",    L"&6. Audio Compressors",
};

TEST_F(WindowTest, PagesHaveTheirCaptionsAndKeysSelectThem) {
  ASSERT_NO_FATAL_FAILURE(Start(L"hang"));  // the pages work while the tool runs
  HWND tabs = Child(kPageControlId);
  ASSERT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), kPageCount);
  for (int i = 0; i < kPageCount; ++i) {
    EXPECT_EQ(run_.TabCaption(tabs, i), kPageCaptions[i]) << "page " << i + 1;
  }
  ASSERT_NO_FATAL_FAILURE(WaitForToolRunning());
  ASSERT_NO_FATAL_FAILURE(BringToFront());

  const struct {
    const char* keys;
    std::vector<WORD> modifiers;
    std::vector<WORD> typed;
    int page;  // the page selected afterwards
  } steps[] = {
      {"Alt+3", {VK_MENU}, {'3'}, 2},
      {"Alt+6", {VK_MENU}, {'6'}, 5},
      {"Alt+1", {VK_MENU}, {'1'}, 0},
      {"Alt+5", {VK_MENU}, {'5'}, 4},
      {"Alt+2", {VK_MENU}, {'2'}, 1},
      {"Alt+4", {VK_MENU}, {'4'}, 3},
      // From the Close button Tab moves into the page's memo; from there
      // Ctrl+Tab and Ctrl+Shift+Tab step through the pages, round the end.
      {"Tab", {}, {VK_TAB}, 3},
      {"Ctrl+Tab", {VK_CONTROL}, {VK_TAB}, 4},
      {"Ctrl+Tab twice", {VK_CONTROL}, {VK_TAB, VK_TAB}, 0},
      {"Ctrl+Shift+Tab", {VK_CONTROL, VK_SHIFT}, {VK_TAB}, 5},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.keys);
    TypeKeys(step.modifiers, step.typed);
    EXPECT_TRUE(WaitUntil(
        [&] {
          return SelectedPage() == step.page && VisiblePages() == std::vector<int>{step.page};
        },
        10000))
        << "selected " << SelectedPage();
  }
  // Focus is still inside the page control after stepping through pages.
  HWND focus = run_.FocusedControl();
  EXPECT_TRUE(focus == tabs || IsChild(tabs, focus));
  EXPECT_TRUE(IsCheckingStatus(Status()));
}

// The focus never rests on a control nobody sees: when the page holding it
// goes, the tabs take it, and coming back to the window never puts it on a
// hidden control. Keys then act on what shows, not on a hidden memo.
TEST_F(WindowTest, FocusLeavesAPageThatIsHidden) {
  ASSERT_NO_FATAL_FAILURE(Start(L"write"));
  ASSERT_NO_FATAL_FAILURE(WaitForCheckEnd());
  ASSERT_NO_FATAL_FAILURE(BringToFront());
  HWND tabs = Child(kPageControlId);
  HWND devices_memo = Child(kMemo1Id + 1);  // on the third page
  auto focus_shows = [&] {
    HWND focus = run_.FocusedControl();
    return focus != nullptr && IsWindowVisible(focus) != FALSE;
  };

  TypeKeys({VK_MENU}, {'3'});
  ASSERT_TRUE(WaitUntil([&] { return SelectedPage() == 2; }, 10000));
  TypeKeys({}, {VK_TAB});
  ASSERT_TRUE(WaitUntil([&] { return run_.FocusedControl() == devices_memo; }, 10000));

  const struct {
    const char* keys;
    std::vector<WORD> modifiers;
    std::vector<WORD> typed;
    int page;
  } steps[] = {
      {"Ctrl+Tab", {VK_CONTROL}, {VK_TAB}, 3},
      {"Alt+1", {VK_MENU}, {'1'}, 0},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.keys);
    TypeKeys(step.modifiers, step.typed);
    ASSERT_TRUE(WaitUntil([&] { return VisiblePages() == std::vector<int>{step.page}; }, 10000));
    EXPECT_TRUE(WaitUntil(focus_shows, 2000));
    EXPECT_EQ(run_.FocusedControl(), tabs);
  }

  // A key that would move the caret of the hidden memo leaves it alone.
  DWORD start = 0, end = 0;
  SendMessageW(devices_memo, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  TypeKeys({VK_CONTROL}, {VK_END});
  // Keys are handled in turn: once the next one has shown its effect, the
  // one before has been handled too.
  TypeKeys({VK_CONTROL}, {VK_TAB});
  ASSERT_TRUE(WaitUntil([&] { return VisiblePages() == std::vector<int>{1}; }, 10000));
  DWORD start_after = 0, end_after = 0;
  SendMessageW(devices_memo, EM_GETSEL, reinterpret_cast<WPARAM>(&start_after),
               reinterpret_cast<LPARAM>(&end_after));
  EXPECT_EQ(start_after, start);
  EXPECT_EQ(end_after, end);

  // Away to another window and back.
  OtherWindow other;
  ASSERT_TRUE(other.BringToFront());
  ASSERT_NO_FATAL_FAILURE(BringToFront());
  EXPECT_TRUE(WaitUntil(focus_shows, 2000));
  EXPECT_NE(run_.FocusedControl(), devices_memo);
}

// Keys move the focus as in a dialog and never close or destroy anything
// but the whole window: Esc does nothing anywhere (the window has no
// Cancel button), Tab and Shift+Tab leave a list for the next or previous
// control, the tabs are skipped, the home link is a stop after Close on
// the first page, and Enter on Close still ends the program.
TEST_F(WindowTest, KeysMoveTheFocusAndNeverDestroyAnything) {
  ASSERT_NO_FATAL_FAILURE(Start(L"write"));
  ASSERT_NO_FATAL_FAILURE(WaitForCheckEnd());
  ASSERT_NO_FATAL_FAILURE(BringToFront());
  ASSERT_TRUE(WaitUntil([&] { return run_.FocusedControl() == Child(kCloseButtonId); }, 10000));
  const std::array<std::wstring, kMemoCount> lists = Memos();
  ASSERT_FALSE(lists[0].empty());

  struct Stroke {
    std::vector<WORD> modifiers;
    WORD key;
  };
  const Stroke esc{{}, VK_ESCAPE}, tab{{}, VK_TAB}, shift_tab{{VK_SHIFT}, VK_TAB},
      alt_2{{VK_MENU}, '2'};
  // Every row ends with the focus somewhere new: input is handled after
  // the messages already posted, so once the focus has moved, whatever the
  // keys before it set off has been handled too.
  const struct {
    const char* keys;
    std::vector<Stroke> strokes;
    int focus;  // the control that has the focus afterwards
    int page;   // the page that shows
  } rows[] = {
      {"Esc on Close, Tab to the link", {esc, tab}, kHomeLabelId, 0},
      {"Esc on the link, Tab to Close", {esc, tab}, kCloseButtonId, 0},
      {"Shift+Tab from Close to the link", {shift_tab}, kHomeLabelId, 0},
      {"Alt+2: the link's page goes, the tabs take the focus", {alt_2}, kPageControlId, 1},
      {"Esc on the tabs, Tab to Close", {esc, tab}, kCloseButtonId, 1},
      {"Tab from Close into the list", {tab}, kMemo1Id, 1},
      {"Esc in the list, Tab out of it", {esc, tab}, kCloseButtonId, 1},
      {"Shift+Tab from Close into the list", {shift_tab}, kMemo1Id, 1},
      {"Esc twice in the list, Shift+Tab out of it", {esc, esc, shift_tab}, kCloseButtonId, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.keys);
    for (const Stroke& stroke : row.strokes) TypeKeys(stroke.modifiers, {stroke.key});
    EXPECT_TRUE(WaitUntil([&] { return run_.FocusedControl() == Child(row.focus); }, 10000))
        << "focus on control " << GetDlgCtrlID(run_.FocusedControl());
    EXPECT_TRUE(IsWindowVisible(run_.FocusedControl()));
    EXPECT_EQ(VisiblePages(), std::vector<int>{row.page});
    for (int i = 0; i < kPageCount; ++i) EXPECT_NE(Child(kTabSheet1Id + i), nullptr) << i;
    EXPECT_EQ(Memos(), lists);
    ASSERT_TRUE(IsWindow(run_.Form()));
  }

  TypeKeys({}, {VK_RETURN});
  DWORD exit_code = 1;
  ASSERT_TRUE(run_.WaitForExit(kExitLimitMs, &exit_code)) << "Enter on Close did not end it";
  EXPECT_EQ(exit_code, 0u);
}

}  // namespace
}  // namespace quelmora::test
