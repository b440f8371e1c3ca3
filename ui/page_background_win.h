// What the pages are painted with. Under visual styles the tab control
// draws its body in the theme's colour (white on Windows 10 and 11), so the
// pages and the labels on them show that body too; without visual styles,
// and in high contrast, they keep the system's dialog colours.
#pragma once

#include <windows.h>

#include "report/base/owners_win.h"

namespace quelmora {

// True when the user has asked for high contrast: then the pages and what
// is on them are drawn in the system's colours, whatever the theme.
bool HighContrastOn();

class PageBackground {
 public:
  // Draws the theme's tab body for pages of `page_size` in `page_control`,
  // or goes back to the dialog colour when no theme is in use. Called when
  // the pages are placed and whenever the theme changes.
  void Update(HWND page_control, SIZE page_size);

  // Paints `rect` of a page's client area into `dc`, whose viewport origin
  // may be moved (a child asking its parent to paint behind it).
  void Paint(HDC dc, const RECT& rect) const;

  // The brush a control at `offset` in its page paints its background with,
  // lined up with the page's; its text goes on transparently. Null without
  // a theme: the control keeps its usual colours.
  HBRUSH BrushForControl(HDC dc, POINT offset) const;

 private:
  UniqueBitmap body_;
  UniqueBrush brush_;  // a pattern of body_; null without a theme
};

}  // namespace quelmora
