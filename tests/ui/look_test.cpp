// The look of the first page, with visual styles on (Wine's light theme,
// as a new prefix has it, and as on Windows 10 and 11) and off: the pages
// show the tab control's body, or the dialog colour, behind every label,
// and the texts stay readable.
#include <windows.h>

#include <gtest/gtest.h>
#include <uxtheme.h>

#include <optional>
#include <string>

#include "tests/support/registry_override.h"
#include "tests/ui/screen_pixels.h"
#include "tests/ui/window_test.h"

namespace quelmora::test {
namespace {

// Visual styles on or off for programs started from now on, for as long as
// this object lives. Wine reads the setting as each program starts; on
// Windows itself it is the session's (WhyNotShownHere).
class ThemeSetting {
 public:
  explicit ThemeSetting(bool active) {
    if (UnderWine()) {
      setting_.emplace(HKEY_CURRENT_USER,
                       L"Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager",
                       L"ThemeActive", std::wstring(active ? L"1" : L"0"));
    }
  }

 private:
  std::optional<RegistryOverride> setting_;
};

// Why the look with visual styles on or off cannot be shown here, or
// nothing: on Windows itself the theme is the session's, which a test does
// not change for one program.
std::string WhyNotShownHere(bool themed) {
  if (UnderWine() || (IsThemeActive() != FALSE) == themed) return {};
  return themed ? "visual styles are off in this Windows session"
                : "visual styles are on in this Windows session, and Windows turns them off only "
                  "for the whole session";
}

class LookTest : public WindowTest {
 protected:
  void ExpectFirstPageOnOneBackground(bool themed);
};

void LookTest::ExpectFirstPageOnOneBackground(bool themed) {
  if (const std::string why = WhyNotShownHere(themed); !why.empty()) GTEST_SKIP() << why;
  ThemeSetting theme(themed);
  ASSERT_NO_FATAL_FAILURE(Start(L"write"));
  ASSERT_NO_FATAL_FAILURE(WaitForCheckEnd());
  ASSERT_EQ(Status(), L"Build 99.1");
  ASSERT_NO_FATAL_FAILURE(BringToFront());

  HWND tabs = Child(kPageControlId);
  const Pixels shown = CaptureSettled(tabs);
  ASSERT_FALSE(shown.empty());
  auto rect_of = [&](int id) { return RectIn(Child(id), tabs); };
  const RECT page = rect_of(kTabSheet1Id);
  const std::uint32_t dialog = FromColorRef(GetSysColor(COLOR_BTNFACE));
  // With visual styles the tab control paints its body in the narrow strip
  // between the page and its border: the colour every page should show.
  const std::uint32_t body = shown.at(page.left - 1, (page.top + page.bottom) / 2);
  if (themed) {
    ASSERT_NE(body, dialog) << "the theme's tab body has the dialog colour: nothing to tell apart";
  } else {
    EXPECT_EQ(body, dialog);
  }

  const RECT banner = rect_of(kLabel2Id);
  const RECT freeware = rect_of(kLabel3Id);
  const RECT group = rect_of(kGroupBox1Id);
  const RECT status = rect_of(kMsgLabelId);
  const RECT link = rect_of(kHomeLabelId);
  const struct {
    const char* where;
    POINT point;
  } samples[] = {
      {"in the banner, after its text", {banner.right - 8, (banner.top + banner.bottom) / 2}},
      {"between the banner and (Freeware)", {(banner.right + freeware.left) / 2, freeware.top + 2}},
      {"in the status label, after its text", {status.right - 8, (status.top + status.bottom) / 2}},
      {"inside the group box, below the status", {group.left + 8, group.bottom - 8}},
      {"in the link's label, after its text", {link.right - 3, (link.top + link.bottom) / 2}},
      {"beside the link", {link.left - 8, (link.top + link.bottom) / 2}},
      {"the page's top left corner", {page.left, page.top}},
      {"the page's bottom right corner", {page.right - 1, page.bottom - 1}},
      {"the page's bottom left corner", {page.left, page.bottom - 1}},
  };
  auto expect_samples = [&](const Pixels& picture) {
    for (const auto& sample : samples) {
      SCOPED_TRACE(sample.where);
      const std::uint32_t pixel = picture.at(sample.point.x, sample.point.y);
      EXPECT_EQ(pixel, body) << std::hex << "pixel 0x" << pixel << ", background 0x" << body;
    }
  };
  expect_samples(shown);

  // Told that the theme changed, the window paints itself again with the
  // theme in use. (Under Wine a change made in another process does not
  // reach this one's theme state, so the theme itself stays as it is.)
  DWORD_PTR ignored = 0;
  ASSERT_TRUE(
      SendMessageTimeoutW(run_.Form(), WM_THEMECHANGED, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored));
  {
    SCOPED_TRACE("after WM_THEMECHANGED");
    expect_samples(CaptureSettled(tabs));
  }

  // The texts still stand out from it.
  for (int id : {kLabel2Id, kMsgLabelId, kHomeLabelId}) {
    SCOPED_TRACE(id);
    const Pixels label = CaptureClient(Child(id));
    EXPECT_EQ(label.Background(), body);
    EXPECT_GT(TextPixels(label), 20u) << "no readable text";
  }
}

TEST_F(LookTest, ThemedPagesShowTheTabBodyBehindEveryLabel) {
  ExpectFirstPageOnOneBackground(true);
}

TEST_F(LookTest, ClassicPagesShowTheDialogColour) {
  ExpectFirstPageOnOneBackground(false);
}

// In high contrast the first page is drawn in the system's colours, not the
// theme's: with a scheme of white text on black, every label, the group
// box's caption and the link are light on the black dialog colour. (Wine
// never reports high contrast, so the test build's switch tells the
// program it is on.)
TEST_F(LookTest, HighContrastDrawsThePageInTheSystemColours) {
#ifndef QUELMORA_PROGRAM_HAS_TEST_SWITCHES
  GTEST_SKIP() << "this build of the program has no test switches";
#endif
  if (!UnderWine()) {
    GTEST_SKIP() << "on Windows the system's colours are the session's: a scheme of white on "
                    "black set in the registry reaches no program before the next log-on, and "
                    "high contrast itself would change the whole session";
  }
  const wchar_t* const colours = L"Control Panel\\Colors";
  ThemeSetting theme(true);
  const HKEY user = HKEY_CURRENT_USER;
  RegistryOverride face(user, colours, L"ButtonFace", std::wstring(L"0 0 0"));
  RegistryOverride window(user, colours, L"Window", std::wstring(L"0 0 0"));
  RegistryOverride window_text(user, colours, L"WindowText", std::wstring(L"255 255 255"));
  RegistryOverride button_text(user, colours, L"ButtonText", std::wstring(L"255 255 255"));
  extra_environment_ = {{L"QUELMORA_TEST_HIGH_CONTRAST", L"1"}};
  ASSERT_NO_FATAL_FAILURE(Start(L"write"));
  ASSERT_NO_FATAL_FAILURE(WaitForCheckEnd());
  ASSERT_EQ(Status(), L"Build 99.1");
  ASSERT_NO_FATAL_FAILURE(BringToFront());

  const std::uint32_t black = Rgb(0, 0, 0);
  HWND tabs = Child(kPageControlId);
  const RECT page = RectIn(Child(kTabSheet1Id), tabs);
  const RECT group = RectIn(Child(kGroupBox1Id), tabs);
  const POINT page_corner{page.left + 2, page.bottom - 3};
  const POINT in_group{group.left + 8, group.bottom - 8};
  EXPECT_TRUE(WaitUntil(
      [&] {
        const Pixels shown = CaptureClient(tabs);
        return !shown.empty() && shown.at(page_corner.x, page_corner.y) == black &&
               shown.at(in_group.x, in_group.y) == black;
      },
      10000))
      << "the page is not drawn in the dialog colour";

  auto light_pixels = [](const Pixels& pixels) {
    size_t count = 0;
    for (std::uint32_t pixel : pixels.data) {
      if ((pixel & 0xff) >= 0xc0 && ((pixel >> 8) & 0xff) >= 0xc0 && (pixel >> 16) >= 0xc0) {
        ++count;
      }
    }
    return count;
  };
  for (int id : {kLabel2Id, kLabel3Id, kMsgLabelId, kHomeLabelId}) {
    SCOPED_TRACE(id);
    const Pixels label = CaptureClient(Child(id));
    EXPECT_EQ(label.Background(), black) << std::hex << label.Background();
    EXPECT_GT(light_pixels(label), 20u) << "no text in the system's text colour";
  }
  // The group box's caption, along its top edge.
  const Pixels shown = CaptureClient(tabs);
  Pixels caption;
  caption.width = group.right - group.left;
  caption.height = 12;  // the caption runs along the top edge
  for (int y = group.top; y < group.top + caption.height; ++y) {
    for (int x = group.left; x < group.right; ++x) caption.data.push_back(shown.at(x, y));
  }
  EXPECT_GT(light_pixels(caption), 20u) << "the group box's caption is not in the text colour";
}

}  // namespace
}  // namespace quelmora::test
