// The look of the first page, with visual styles on (Wine's light theme,
// as a new prefix has it, and as on Windows 10 and 11) and off: the pages
// show the tab control's body, or the dialog colour, behind every label,
// and the texts stay readable.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/screen_pixels.h"
#include "tests/ui/window_test.h"

namespace quelmora::test {
namespace {

// Visual styles on or off for programs started from now on, for as long as
// this object lives; the prefix's own setting comes back afterwards.
class ThemeSetting {
 public:
  explicit ThemeSetting(bool active) {
    RegCreateKeyExW(HKEY_CURRENT_USER,
                    L"Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager", 0, nullptr, 0,
                    KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr);
    wchar_t saved[16] = {};
    DWORD size = sizeof(saved) - sizeof(wchar_t);
    had_value_ = RegQueryValueExW(key_, kValue, nullptr, nullptr, reinterpret_cast<BYTE*>(saved),
                                  &size) == ERROR_SUCCESS;
    saved_ = saved;
    Set(active ? L"1" : L"0");
  }
  ThemeSetting(const ThemeSetting&) = delete;
  ThemeSetting& operator=(const ThemeSetting&) = delete;
  ~ThemeSetting() {
    if (had_value_) {
      Set(saved_);
    } else {
      RegDeleteValueW(key_, kValue);
    }
    RegCloseKey(key_);
  }

 private:
  static constexpr wchar_t kValue[] = L"ThemeActive";
  void Set(const std::wstring& value) {
    RegSetValueExW(key_, kValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  }
  HKEY key_ = nullptr;
  std::wstring saved_;
  bool had_value_ = false;
};

class LookTest : public WindowTest {
 protected:
  void ExpectFirstPageOnOneBackground(bool themed);
};

void LookTest::ExpectFirstPageOnOneBackground(bool themed) {
  ThemeSetting theme(themed);
  ASSERT_NO_FATAL_FAILURE(Start(L"write"));
  ASSERT_NO_FATAL_FAILURE(WaitForCheckEnd());
  ASSERT_EQ(Status(), L"Build 99.1");
  ASSERT_NO_FATAL_FAILURE(BringToFront());
  Sleep(300);  // painted

  HWND tabs = Child(kPageControlId);
  const Pixels shown = CaptureClient(tabs);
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
  Sleep(300);
  {
    SCOPED_TRACE("after WM_THEMECHANGED");
    expect_samples(CaptureClient(tabs));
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

}  // namespace
}  // namespace quelmora::test
