// The window against the design: its frame, every component's rectangle
// and the fonts, at the design's 120 pixels per inch and scaled at 96. The
// numbers are the design's own, written here by hand; nothing is taken
// from the program's layout table.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/registry_override.h"
#include "tests/ui/screen_pixels.h"
#include "tests/ui/window_test.h"

namespace quelmora::test {
namespace {

constexpr int kDesignTextHeight = 16;  // of "Tahoma" 13, the window font
constexpr int kDesignPageHeight = 338;

enum class Parent { Form, FirstPage, GroupBox };

struct DesignBox {
  const char* name;
  int id;
  Parent parent;
  int left, top, width, height;
  bool anchored_to_bottom;  // keeps its distance to the page's bottom edge
};

// The design's layout table at 120 pixels per inch.
const DesignBox kDesign[] = {
    {"PageControl", kPageControlId, Parent::Form, 16, 16, 424, 390, false},
    {"Label2", kLabel2Id, Parent::FirstPage, 16, 19, 283, 33, false},
    {"Label3", kLabel3Id, Parent::FirstPage, 310, 33, 65, 16, false},
    {"HomeLabel", kHomeLabelId, Parent::FirstPage, 260, 308, 139, 16, true},
    {"GroupBox1", kGroupBox1Id, Parent::FirstPage, 16, 96, 384, 140, false},
    {"MsgLabel", kMsgLabelId, Parent::GroupBox, 24, 29, 337, 54, false},
    {"CheckProgressBar", kCheckProgressBarId, Parent::GroupBox, 24, 89, 337, 21, false},
    {"CloseButton", kCloseButtonId, Parent::Form, 361, 414, 75, 25, false},
};
constexpr SIZE kDesignClient = {454, 447};

// The screen density that programs started from now on see, for as long as
// this object lives. Wine reads it from the registry as each program
// starts; Windows sets it for the session at log-on, so there it is left
// as it is (SessionDensity).
class ScreenDensity {
 public:
  explicit ScreenDensity(DWORD pixels_per_inch) {
    if (UnderWine()) {
      setting_.emplace(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels", pixels_per_inch);
    }
  }

 private:
  std::optional<RegistryOverride> setting_;
};

// The density of this Windows session, as programs that know their density
// see it (a program that does not is told 96 whatever it is).
int SessionDensity() {
  HKEY metrics = nullptr;
  DWORD applied = 0, size = sizeof(applied);
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop\\WindowMetrics", 0, KEY_QUERY_VALUE,
                    &metrics) == ERROR_SUCCESS) {
    if (RegQueryValueExW(metrics, L"AppliedDPI", nullptr, nullptr,
                         reinterpret_cast<BYTE*>(&applied), &size) != ERROR_SUCCESS) {
      applied = 0;
    }
    RegCloseKey(metrics);
  }
  if (applied > 0) return static_cast<int>(applied);
  HDC screen = GetDC(nullptr);
  const int density = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return density;
}

// Why the density cannot be shown here, or nothing: on Windows itself only
// the session's own can be.
std::string WhyNotShownHere(int pixels_per_inch) {
  if (UnderWine() || SessionDensity() == pixels_per_inch) return {};
  return "Windows sets the screen's density for the session at log-on; this session has " +
         std::to_string(SessionDensity()) + " pixels per inch, not " +
         std::to_string(pixels_per_inch);
}

// The design's rule: the window font's character height scaled by the
// screen's density over 120, then everything by the new text height over 16.
struct Scale {
  int window_font_height;  // character height
  int text_height;
  int operator()(int design) const {
    return static_cast<int>(
        std::lround(design * static_cast<double>(text_height) / kDesignTextHeight));
  }
};

Scale ScaleFor(int pixels_per_inch) {
  const int character_height = static_cast<int>(std::lround(13.0 * pixels_per_inch / 120));
  return {character_height, TextHeight(L"Tahoma", character_height)};
}

// The rectangle of `control` in its design parent's client coordinates.
RECT RectInParent(HWND control, const DesignBox& box, HWND form, HWND first_page, HWND group_box) {
  switch (box.parent) {
    case Parent::Form:
      return RectIn(control, form);
    case Parent::FirstPage:
      return RectIn(control, first_page);
    case Parent::GroupBox: {
      // A group box has no border outside its client area.
      RECT rect{}, group{};
      GetWindowRect(control, &rect);
      GetWindowRect(group_box, &group);
      OffsetRect(&rect, -group.left, -group.top);
      return rect;
    }
  }
  return {};
}

class LayoutTest : public WindowTest {
 protected:
  void ExpectTheDesignsRectangles(int pixels_per_inch);
  void ExpectTheDesignsFonts(int pixels_per_inch);
};

void LayoutTest::ExpectTheDesignsRectangles(int pixels_per_inch) {
  if (const std::string why = WhyNotShownHere(pixels_per_inch); !why.empty()) GTEST_SKIP() << why;
  const Scale scale = ScaleFor(pixels_per_inch);
  ASSERT_GT(scale.text_height, 0) << "Tahoma is not installed in the prefix";
  // At 120 the design's numbers stand as they are; elsewhere rounding may
  // land a pixel either way.
  const int slack = pixels_per_inch == 120 ? 0 : 1;
  ScreenDensity density(static_cast<DWORD>(pixels_per_inch));
  ASSERT_NO_FATAL_FAILURE(Start(L"hang"));
  HWND form = run_.Form();
  HWND first_page = Child(kTabSheet1Id);
  HWND group_box = Child(kGroupBox1Id);

  const SIZE client = ClientSize(form);
  EXPECT_NEAR(client.cx, scale(kDesignClient.cx), slack);
  EXPECT_NEAR(client.cy, scale(kDesignClient.cy), slack);

  const int page_height = ClientSize(first_page).cy;
  for (const DesignBox& box : kDesign) {
    SCOPED_TRACE(box.name);
    HWND control = Child(box.id);
    ASSERT_NE(control, nullptr);
    const RECT rect = RectInParent(control, box, form, first_page, group_box);
    int top = scale(box.top);
    if (box.anchored_to_bottom) {
      // The page may come out shorter than designed (more rows of tabs).
      top = page_height - scale(kDesignPageHeight - box.top);
    }
    EXPECT_NEAR(rect.left, scale(box.left), slack);
    EXPECT_NEAR(rect.top, top, slack);
    EXPECT_NEAR(rect.right - rect.left, scale(box.width), slack);
    EXPECT_NEAR(rect.bottom - rect.top, scale(box.height), slack);
  }

  // Pages lie inside the page control, and each memo fills its page.
  const RECT tabs = RectIn(Child(kPageControlId), form);
  for (int i = 0; i < kPageCount; ++i) {
    SCOPED_TRACE(i + 1);
    HWND page = Child(kTabSheet1Id + i);
    const RECT rect = RectIn(page, form);
    EXPECT_GE(rect.left, tabs.left);
    EXPECT_GT(rect.top, tabs.top);
    EXPECT_LE(rect.right, tabs.right);
    EXPECT_LE(rect.bottom, tabs.bottom);
    EXPECT_NEAR(rect.right - rect.left, scale(416), 4 * slack + 4);
    if (i == 0) continue;
    HWND memo = Child(kMemo1Id + i - 1);
    EXPECT_EQ(GetParent(memo), page);
    const RECT memo_rect = RectIn(memo, page);
    const SIZE page_size = ClientSize(page);
    EXPECT_EQ(memo_rect.left, 0);
    EXPECT_EQ(memo_rect.top, 0);
    EXPECT_EQ(memo_rect.right, page_size.cx);
    EXPECT_EQ(memo_rect.bottom, page_size.cy);
  }
}

// Text drawn in the window looks exactly like the same text drawn here in
// the design's font: face, height and underline.
void LayoutTest::ExpectTheDesignsFonts(int pixels_per_inch) {
  if (const std::string why = WhyNotShownHere(pixels_per_inch); !why.empty()) GTEST_SKIP() << why;
  const Scale scale = ScaleFor(pixels_per_inch);
  ASSERT_GT(scale.text_height, 0) << "Tahoma is not installed in the prefix";
  ScreenDensity density(static_cast<DWORD>(pixels_per_inch));
  ASSERT_NO_FATAL_FAILURE(Start(L"write"));
  ASSERT_NO_FATAL_FAILURE(WaitForCheckEnd());
  ASSERT_EQ(Status(), L"Build 99.1");
  ASSERT_NO_FATAL_FAILURE(BringToFront());

  const struct {
    const char* name;
    int id;
    int design_height;  // character height at 120 pixels per inch
    bool underline;
  } labels[] = {
      {"banner", kLabel2Id, 27, false},
      {"freeware", kLabel3Id, 13, false},
      {"status", kMsgLabelId, 40, false},
      {"link", kHomeLabelId, 13, true},
  };
  for (const auto& label : labels) {
    SCOPED_TRACE(label.name);
    HWND control = Child(label.id);
    const FontSpec font{L"Tahoma", scale(label.design_height), label.underline};
    const Pixels shown =
        CaptureSettled(control, [](const Pixels& pixels) { return TextPixels(pixels) > 0; });
    ASSERT_FALSE(shown.empty());
    const Pixels expected =
        DrawLines({TextOf(control)}, font, shown.width, shown.height, shown.Background());
    ExpectSameInk(shown, expected);
  }

  // The window font, in the lines of a memo.
  TypeKeys({VK_MENU}, {'2'});
  ASSERT_TRUE(WaitUntil([&] { return VisiblePages() == std::vector<int>{1}; }, 10000));
  HWND memo = Child(kMemo1Id);
  const Pixels shown =
      CaptureSettled(memo, [](const Pixels& pixels) { return TextPixels(pixels) > 0; });
  ASSERT_FALSE(shown.empty());
  // Drawn by an edit control here, which lays out its lines as the memo does.
  const Pixels expected = ShowInControl(
      L"EDIT", ES_MULTILINE | ES_READONLY, L"Alpha part: 0/4 (plain)\r\nBeta part:  2/4 (extra)",
      FontSpec{L"Tahoma", scale.window_font_height, false}, shown.width, shown.height);
  ExpectSameInk(shown, expected);
}

TEST_F(LayoutTest, RectanglesAt120PixelsPerInchAreTheDesigns) {
  ExpectTheDesignsRectangles(120);
}

TEST_F(LayoutTest, RectanglesAt96PixelsPerInchAreScaled) {
  ExpectTheDesignsRectangles(96);
}

TEST_F(LayoutTest, FontsAt120PixelsPerInchAreTheDesigns) {
  ExpectTheDesignsFonts(120);
}

TEST_F(LayoutTest, FontsAt96PixelsPerInchAreScaled) {
  ExpectTheDesignsFonts(96);
}

// A window a person can only move and close, centred on the screen.
TEST_F(WindowTest, WindowHasAFixedSizeAndOnlyTheCloseBox) {
  ASSERT_NO_FATAL_FAILURE(Start(L"hang"));
  HWND form = run_.Form();
  EXPECT_EQ(TextOf(form), L"Quelmora");
  const LONG style = GetWindowLongW(form, GWL_STYLE);
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_FALSE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  RECT work{}, window{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(form, &window);
  EXPECT_NEAR(window.left - work.left, work.right - window.right, 1);
  EXPECT_NEAR(window.top - work.top, work.bottom - window.bottom, 1);
  EXPECT_EQ(run_.FocusedControl(), Child(kCloseButtonId));
  EXPECT_EQ(TextOf(Child(kCloseButtonId)), L"Close");
}

}  // namespace
}  // namespace quelmora::test
