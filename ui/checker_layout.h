// The window's design size and font at 120 pixels per inch, and the rule
// that scales the design to the screen. Each component's rectangle and font
// is in the component table (checker_components_win.h).
#pragma once

namespace quelmora {

constexpr int kDesignPixelsPerInch = 120;
constexpr int kDesignTextHeight = 16;  // the window font's text height at design size
constexpr int kWindowFontHeight = 13;  // character height of "Tahoma" 13
constexpr int kClientWidth = 454;
constexpr int kClientHeight = 447;
constexpr int kDesignPageHeight = 338;  // client height of a page at design size
constexpr wchar_t kFontFace[] = L"Tahoma";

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
