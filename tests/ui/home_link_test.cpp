// The home page link on the first page: a click, Enter or Space on it, or a
// screen reader's default action asks the shell to open the home page as
// an http address, and the check goes on undisturbed.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/ui/accessibility_reader.h"
#include "tests/ui/window_test.h"

namespace quelmora::test {
namespace {

TEST_F(WindowTest, TheLinkOpensTheHomePageByMouseKeyboardAndScreenReader) {
  if (!UnderWine()) {
    GTEST_SKIP() << "on Windows the shell opens http addresses with the user's chosen browser, "
                    "a choice Windows guards: no stand-in can take its place, and a click would "
                    "open the real browser";
  }
  // The test prefix's shell opens http addresses with a stand-in browser
  // that writes down what it was given.
  const std::wstring browser_log = root_ + L"browser.log";
  extra_environment_ = {{stand_in::kBrowserLog, browser_log}, {stand_in::kDelayMs, L"3000"}};
  ASSERT_NO_FATAL_FAILURE(Start(L"write"));
  ASSERT_NO_FATAL_FAILURE(WaitForToolRunning());
  ASSERT_NO_FATAL_FAILURE(BringToFront());
  HWND link = Child(kHomeLabelId);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(TextOf(link), Widen(QUELMORA_HOME_PAGE));

  // Over the link the pointer changes from the arrow it is over the banner
  // (the hand's picture cannot be read from another process; its handle
  // can, and the program's arrow has one handle wherever it shows). Input
  // is handled in the order it comes: once a key typed after the move has
  // moved the focus (between Close and the link), the move has been
  // handled too, and the pointer shows what the program chose for it.
  HWND close = Child(kCloseButtonId);
  ASSERT_TRUE(WaitUntil([&] { return run_.FocusedControl() == close; }, 10000));
  auto cursor_over = [&](POINT point) {
    MoveMouseTo(point);
    const bool from_close = run_.FocusedControl() == close;
    TypeKeys(from_close ? std::vector<WORD>{} : std::vector<WORD>{VK_SHIFT}, {VK_TAB});
    EXPECT_TRUE(
        WaitUntil([&] { return run_.FocusedControl() == (from_close ? link : close); }, 10000));
    CURSORINFO cursor{};
    cursor.cbSize = sizeof(cursor);
    GetCursorInfo(&cursor);
    return cursor.hCursor;
  };
  const HCURSOR arrow = cursor_over(CentreOf(Child(kLabel2Id)));
  EXPECT_EQ(cursor_over(CentreOf(Child(kLabel3Id))), arrow);
  EXPECT_NE(cursor_over(CentreOf(link)), arrow);
  ClickMouse();
  ASSERT_TRUE(WaitUntil([&] { return !FileLines(browser_log).empty(); }, 15000))
      << "the shell opened nothing";
  EXPECT_EQ(FileLines(browser_log), std::vector<std::string>{"http://" QUELMORA_HOME_PAGE});

  ASSERT_NO_FATAL_FAILURE(WaitForCheckEnd());
  EXPECT_EQ(Status(), L"Build 99.1");
  EXPECT_EQ(ToolLog().size(), 1u);
  EXPECT_EQ(FileLines(browser_log).size(), 1u);

  // The other ways to follow the link, each opening the home page once
  // more: the keyboard (the link is the stop after Close), and a screen
  // reader's default action.
  ASSERT_NO_FATAL_FAILURE(BringToFront());
  if (run_.FocusedControl() != link) TypeKeys({}, {VK_TAB});
  ASSERT_TRUE(WaitUntil([&] { return run_.FocusedControl() == link; }, 10000));
  const struct {
    const char* way;
    std::function<void()> follow;
  } ways[] = {
      {"Enter", [] { TypeKeys({}, {VK_RETURN}); }},
      {"Space", [] { TypeKeys({}, {VK_SPACE}); }},
      {"a screen reader's default action", [&] { EXPECT_TRUE(DoDefaultAction(link)); }},
  };
  size_t opened = 1;
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    way.follow();
    ++opened;
    EXPECT_TRUE(WaitUntil([&] { return FileLines(browser_log).size() == opened; }, 15000))
        << "the shell opened nothing";
  }
  EXPECT_EQ(FileLines(browser_log), std::vector<std::string>(opened, "http://" QUELMORA_HOME_PAGE));
  EXPECT_TRUE(IsWindow(run_.Form()));
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectCleanExit());
}

}  // namespace
}  // namespace quelmora::test
