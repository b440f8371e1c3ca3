// The window's layout as data: design positions and sizes in pixels for a
// screen of 120 pixels per inch, and the rule that scales them.
#pragma once

#include <array>

namespace quelmora {

enum class Control {
  Form,
  PageControl,
  TabSheet1,
  Label2,
  Label3,
  HomeLabel,
  GroupBox1,
  MsgLabel,
  CheckProgressBar,
  CloseButton,
};

struct Placement {
  Control control;
  Control parent;  // positions are within the parent's client area
  int left, top, width, height;
  int font_height;  // character height of an explicit font; 0: the window's font
  bool underline;
  // Keeps its distance to the parent's bottom edge when the parent turns out
  // taller or shorter than designed (a page loses height to extra tab rows).
  bool anchor_bottom = false;
};

constexpr int kDesignPixelsPerInch = 120;
constexpr int kDesignTextHeight = 16;  // the window font's text height at design size
constexpr int kWindowFontHeight = 13;  // character height of "Tahoma" 13
constexpr int kClientWidth = 454;
constexpr int kClientHeight = 447;
constexpr int kDesignPageHeight = 338;  // client height of a page at design size
constexpr wchar_t kFontFace[] = L"Tahoma";

constexpr std::array<Placement, 8> kLayout = {{
    {Control::PageControl, Control::Form, 16, 16, 424, 390, 0, false},
    {Control::Label2, Control::TabSheet1, 16, 19, 283, 33, 27, false},
    {Control::Label3, Control::TabSheet1, 310, 33, 65, 16, 13, false},
    {Control::HomeLabel, Control::TabSheet1, 260, 308, 139, 16, 13, true, true},
    {Control::GroupBox1, Control::TabSheet1, 16, 96, 384, 140, 0, false},
    {Control::MsgLabel, Control::GroupBox1, 24, 29, 337, 54, 40, false},
    {Control::CheckProgressBar, Control::GroupBox1, 24, 89, 337, 21, 0, false},
    {Control::CloseButton, Control::Form, 361, 414, 75, 25, 0, false},
}};

// Rounds a * b / c to the nearest integer, halves away from zero, as
// Windows' MulDiv does (c > 0).
constexpr int MulDivRound(int a, int b, int c) {
  const long long product = static_cast<long long>(a) * b;
  const long long half = c / 2;
  return static_cast<int>(product >= 0 ? (product + half) / c : -((-product + half) / c));
}

// The window font's character height on a screen of `pixels_per_inch`.
constexpr int ScaledWindowFontHeight(int pixels_per_inch) {
  return MulDivRound(kWindowFontHeight, pixels_per_inch, kDesignPixelsPerInch);
}

// A design length scaled by the window font's actual text height.
constexpr int ScaleLength(int design, int text_height) {
  return MulDivRound(design, text_height, kDesignTextHeight);
}

}  // namespace quelmora
