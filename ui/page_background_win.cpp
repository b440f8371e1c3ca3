#include "ui/page_background_win.h"

#include <uxtheme.h>
#include <vssym32.h>

#include <utility>

#include "ui/test_switches_win.h"

namespace quelmora {

namespace {

// A theme's data for a window class, closed at the end.
using UniqueTheme = UniqueOwner<NullMeansNone<HTHEME, CloseThemeData>>;

}  // namespace

bool HighContrastOn() {
  if (TestSwitchOn(kHighContrastSwitch)) return true;
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof(contrast);
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) &&
         (contrast.dwFlags & HCF_HIGHCONTRASTON);
}

void PageBackground::Update(HWND page_control, SIZE page_size) {
  brush_.reset();
  body_.reset();
  // IsAppThemed is false in the classic look, with the theme switched off,
  // and for a program whose manifest does not ask for version 6 of the
  // common controls. A theme's tab body can be any colour, which high
  // contrast must not be left to.
  if (!IsAppThemed() || HighContrastOn() || page_size.cx <= 0 || page_size.cy <= 0) return;
  const UniqueTheme theme(OpenThemeData(page_control, L"TAB"));
  if (!theme.get()) return;

  // The body is drawn once, page-sized, so that a texture or a gradient
  // lines up across the page and the controls on it.
  WindowDC screen(page_control);
  const UniqueMemoryDC memory(CreateCompatibleDC(screen.get()));
  UniqueBitmap body(CreateCompatibleBitmap(screen.get(), page_size.cx, page_size.cy));
  if (!memory.get() || !body) return;
  {
    SelectedObject selected(memory.get(), body.get());
    const RECT rect{0, 0, page_size.cx, page_size.cy};
    if (FAILED(DrawThemeBackground(theme.get(), memory.get(), TABP_BODY, 0, &rect, nullptr))) {
      return;
    }
  }
  UniqueBrush brush(CreatePatternBrush(body.get()));
  if (!brush) return;
  body_ = std::move(body);
  brush_ = std::move(brush);
}

void PageBackground::Paint(HDC dc, const RECT& rect) const {
  if (!brush_) {
    FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
    return;
  }
  // Brush origins are in device units: the page's origin is where the
  // viewport puts logical (0, 0).
  POINT origin{};
  GetViewportOrgEx(dc, &origin);
  POINT previous{};
  SetBrushOrgEx(dc, origin.x, origin.y, &previous);
  FillRect(dc, &rect, brush_.get());
  SetBrushOrgEx(dc, previous.x, previous.y, nullptr);
}

HBRUSH PageBackground::BrushForControl(HDC dc, POINT offset) const {
  if (!brush_) return nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetBrushOrgEx(dc, -offset.x, -offset.y, nullptr);
  return brush_.get();
}

}  // namespace quelmora
