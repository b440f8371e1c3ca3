// Pixels as a person sees them: parts of the screen captured, text drawn
// here for comparison, and the ink of text told apart from its background.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quelmora::test {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> data;  // 0x00RRGGBB, rows from the top

  bool empty() const { return data.empty(); }
  std::uint32_t at(int x, int y) const {
    return data[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
  // The colour most pixels have.
  std::uint32_t Background() const;
};

std::uint32_t Rgb(int red, int green, int blue);
// 0x00RRGGBB from a COLORREF.
std::uint32_t FromColorRef(COLORREF color);

// What the screen shows in a rectangle of screen coordinates.
Pixels CaptureScreen(const RECT& rect);
// What the screen shows of a window's client area.
Pixels CaptureClient(HWND window);
// The same, once the window's top-level window has nothing left to paint,
// the picture holds still from one look to the next (the window server may
// show a painting a moment later), and `complete`, when given, says it
// shows all it should. After a few seconds, whatever shows then.
Pixels CaptureSettled(HWND window, const std::function<bool(const Pixels&)>& complete = {});

struct FontSpec {
  std::wstring face;
  int character_height;
  bool underline;
};

// Text height of a font as this machine draws it; -1 when the face is not
// installed (another face would stand in).
int TextHeight(const std::wstring& face, int character_height);

// `lines` drawn in black one below the other, from the top left corner, on
// a canvas of the given size and background colour.
Pixels DrawLines(const std::vector<std::wstring>& lines, const FontSpec& font, int width,
                 int height, std::uint32_t background);

// `icon` drawn at its default size from the top left corner of a canvas of
// the given size and background colour.
Pixels DrawIconPicture(HICON icon, int width, int height, std::uint32_t background);

// `text` shown by a control of `window_class` with `style` and the font,
// of the given size, in a window of this process at the screen's top left
// corner; the picture of its client area.
Pixels ShowInControl(const wchar_t* window_class, DWORD style, const std::wstring& text,
                     const FontSpec& font, int width, int height);

// Pixels at least half covered by dark text on the picture's background.
size_t TextPixels(const Pixels& pixels);

// Expects the dark text in both pictures to have the same shape, wherever
// it lies in each: the same size, and nearly every pixel of it the same.
void ExpectSameInk(const Pixels& shown, const Pixels& expected);

}  // namespace quelmora::test
