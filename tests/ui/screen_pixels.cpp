/*
 * Captures what windows show on the screen and makes reference pictures to hold against it. Either
 * way the result is a Pixels, rows from the top, one 0x00RRGGBB value per pixel: captures are
 * copied from the screen, lines of text and icons are painted into a memory bitmap, and a real
 * control can be shown briefly and captured in turn. For comparison a picture is reduced to its
 * dark text, cropped to its bounds, so where the text sits in the picture does not matter.
 */
#include "tests/ui/screen_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "report/base/owners_win.h"
#include "tests/support/win_text.h"
#include "tests/ui/window_driver.h"

namespace quelmora::test {

namespace {

// A 32-bit top-down DIB section selected into a memory DC.
class Canvas {
 public:
  // Creation may fail part way without any report; callers that read the picture check ok() first.
  Canvas(int width, int height) : width_(width), height_(height) {
    {
      const WindowDC screen(nullptr);
      dc_.reset(CreateCompatibleDC(screen.get()));
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory, so Read can copy the rows in order.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bitmap_.reset(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits_, nullptr, 0));
    if (bitmap_) old_ = SelectObject(dc_.get(), bitmap_.get());
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas() {
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // before the members are destroyed.
    if (old_) SelectObject(dc_.get(), old_);
  }
  HDC dc() const { return dc_.get(); }
  bool ok() const { return dc_ && bitmap_ && bits_; }
  // Fills the whole canvas with one colour, 0x00RRGGBB.
  void Fill(std::uint32_t colour) {
    // A COLORREF keeps red in its lowest byte, the reverse of 0x00RRGGBB, so the channels are
    // taken apart and put together again.
    const UniqueBrush brush(
        CreateSolidBrush(RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF)));
    const RECT all{0, 0, width_, height_};
    FillRect(dc(), &all, brush.get());
  }
  Pixels Read() const {
    // GDI may still hold drawing calls in a batch; without the flush the bits could be read before
    // they are drawn.
    GdiFlush();
    Pixels pixels;
    pixels.width = width_;
    pixels.height = height_;
    pixels.data.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    // One copy is enough because rows of 32-bit pixels have no padding between them.
    std::memcpy(pixels.data.data(), bits_, pixels.data.size() * sizeof(std::uint32_t));
    // GDI gives the top byte no meaning, so it is cleared to let equal colours compare equal.
    for (std::uint32_t& pixel : pixels.data) pixel &= 0xFFFFFF;
    return pixels;
  }

 private:
  int width_, height_;
  UniqueMemoryDC dc_;
  UniqueBitmap bitmap_;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
};

UniqueFont MakeFont(const FontSpec& font) {
  // A negative height asks for the character height; a positive one would be taken as the cell
  // height, which includes internal leading.
  return UniqueFont(CreateFontW(-font.character_height, 0, 0, 0, FW_NORMAL, FALSE, font.underline,
                                FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, font.face.c_str()));
}

int Luminance(std::uint32_t pixel) {
  const int red = static_cast<int>((pixel >> 16) & 0xFF);
  const int green = static_cast<int>((pixel >> 8) & 0xFF);
  const int blue = static_cast<int>(pixel & 0xFF);
  // The weights add up to 1000, so the result stays within 0 to 255: white gives 255, pure blue
  // 29.
  return (red * 299 + green * 587 + blue * 114) / 1000;
}

// Pixels at least half covered by dark text on the picture's background,
// cropped to the smallest rectangle holding them all.
struct Ink {
  int width = 0, height = 0;
  // Row by row: the pixel at x, y is entry y * width + x.
  std::vector<bool> mask;
  size_t count = 0;
};

// Two passes: the first finds the bounds of the dark pixels, the second fills the mask within
// them. The picture must have at least one pixel, because Background needs one.
Ink InkOf(const Pixels& pixels) {
  // On white (255) the threshold is 127, so a grey of 126 counts as ink and one of 127 does not.
  // On black it is 0 and nothing counts.
  const int threshold = Luminance(pixels.Background()) / 2;
  int left = pixels.width, top = pixels.height, right = -1, bottom = -1;
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      if (Luminance(pixels.at(x, y)) >= threshold) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  Ink ink;
  // No dark pixel was found, so right is still -1; the ink stays empty with a count of 0.
  if (right < 0) return ink;
  ink.width = right - left + 1;
  ink.height = bottom - top + 1;
  ink.mask.resize(static_cast<size_t>(ink.width) * static_cast<size_t>(ink.height));
  for (int y = 0; y < ink.height; ++y) {
    for (int x = 0; x < ink.width; ++x) {
      const bool dark = Luminance(pixels.at(left + x, top + y)) < threshold;
      ink.mask[static_cast<size_t>(y) * static_cast<size_t>(ink.width) + static_cast<size_t>(x)] =
          dark;
      if (dark) ++ink.count;
    }
  }
  return ink;
}

}  // namespace

// The most frequent colour; on a tie the smallest value wins, as the map is ordered and
// max_element keeps the first maximum.
std::uint32_t Pixels::Background() const {
  std::map<std::uint32_t, size_t> counts;
  for (std::uint32_t pixel : data) ++counts[pixel];
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

std::uint32_t Rgb(int red, int green, int blue) {
  return (static_cast<std::uint32_t>(red) << 16) | (static_cast<std::uint32_t>(green) << 8) |
         static_cast<std::uint32_t>(blue);
}

std::uint32_t FromColorRef(COLORREF color) {
  return Rgb(GetRValue(color), GetGValue(color), GetBValue(color));
}

Pixels CaptureScreen(const RECT& rect) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return {};
  Canvas canvas(width, height);
  if (!canvas.ok()) return {};
  const WindowDC screen(nullptr);
  // The copy comes from the screen, not from a window, so whatever covers the rectangle is
  // captured too.
  const BOOL copied =
      BitBlt(canvas.dc(), 0, 0, width, height, screen.get(), rect.left, rect.top, SRCCOPY);
  return copied ? canvas.Read() : Pixels{};
}

// Settled means that two captures in a row are equal, with no painting pending and `complete`, if
// given, satisfied. After 5 seconds the last capture is returned even if it never settled, so
// callers still have to check it.
Pixels CaptureSettled(HWND window, const std::function<bool(const Pixels&)>& complete) {
  Pixels last = CaptureClient(window);
  WaitUntil(
      [&] {
        if (!NothingLeftToPaint(GetAncestor(window, GA_ROOT))) return false;
        Pixels now = CaptureClient(window);
        // The test for an empty picture comes first because `complete` may look for the
        // background, which needs a pixel.
        const bool settled = !now.empty() && now.data == last.data && (!complete || complete(now));
        last = std::move(now);
        return settled;
      },
      5000);
  return last;
}

Pixels CaptureClient(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  // Passing the rectangle as two points converts both of its corners to screen coordinates.
  MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
  return CaptureScreen(rect);
}

int TextHeight(const std::wstring& face, int character_height) {
  Canvas canvas(1, 1);
  const UniqueFont font = MakeFont({face, character_height, false});
  const SelectedObject selected(canvas.dc(), font.get());
  TEXTMETRICW metrics{};
  GetTextMetricsW(canvas.dc(), &metrics);
  wchar_t used[LF_FACESIZE] = {};
  GetTextFaceW(canvas.dc(), LF_FACESIZE, used);
  // GDI quietly substitutes another font for a missing face, so the name of the font really
  // selected is compared; -1 tells the caller that the face is not installed.
  return face == used ? static_cast<int>(metrics.tmHeight) : -1;
}

Pixels DrawLines(const std::vector<std::wstring>& lines, const FontSpec& font, int width,
                 int height, std::uint32_t background) {
  Canvas canvas(width, height);
  if (!canvas.ok()) return {};
  canvas.Fill(background);
  const UniqueFont handle = MakeFont(font);
  const SelectedObject selected(canvas.dc(), handle.get());
  TEXTMETRICW metrics{};
  GetTextMetricsW(canvas.dc(), &metrics);
  SetBkMode(canvas.dc(), TRANSPARENT);
  SetTextColor(canvas.dc(), RGB(0, 0, 0));
  int y = 0;
  for (const std::wstring& line : lines) {
    TextOutW(canvas.dc(), 0, y, line.c_str(), static_cast<int>(line.size()));
    y += metrics.tmHeight;
  }
  return canvas.Read();
}

Pixels DrawIconPicture(HICON icon, int width, int height, std::uint32_t background) {
  Canvas canvas(width, height);
  if (!canvas.ok()) return {};
  canvas.Fill(background);
  // With zero sizes and DI_DEFAULTSIZE the icon is drawn at the system's icon size, whatever the
  // canvas measures.
  DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
  return canvas.Read();
}

Pixels ShowInControl(const wchar_t* window_class, DWORD style, const std::wstring& text,
                     const FontSpec& font, int width, int height) {
  // Destroys the popup on every way out, and its child control with it. The returned picture is
  // captured before that happens.
  struct Holder {
    HWND window;
    ~Holder() {
      if (window) DestroyWindow(window);
    }
  } holder{CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, L"STATIC", L"",
                           WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr)};
  if (!holder.window) return {};
  HWND control =
      CreateWindowExW(0, window_class, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, width, height,
                      holder.window, nullptr, GetModuleHandleW(nullptr), nullptr);
  const UniqueFont handle = MakeFont(font);
  // The control uses this font without owning it, so the handle has to live until the capture is
  // done.
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(handle.get()), FALSE);
  SetWindowTextW(control, text.c_str());
  ShowWindow(holder.window, SW_SHOWNOACTIVATE);
  UpdateWindow(holder.window);
  // The text shows once it has been drawn and the window server holds it.
  return CaptureSettled(control, [](const Pixels& pixels) { return TextPixels(pixels) > 0; });
}

size_t TextPixels(const Pixels& pixels) {
  return InkOf(pixels).count;
}

// With QUELMORA_PIXEL_DUMP_DIR set, pictures that differ are saved there as
// PPM files, to be looked at.
void SavePicture(const Pixels& pixels, const std::string& name) {
  const std::wstring dir = GetEnv(L"QUELMORA_PIXEL_DUMP_DIR");
  if (dir.empty() || pixels.empty()) return;
  // Binary mode keeps a colour byte of 10 from being written as a carriage return and line feed.
  std::ofstream out(Narrow(dir) + "\\" + name, std::ios::binary);
  out << "P6\n" << pixels.width << " " << pixels.height << "\n255\n";
  for (std::uint32_t pixel : pixels.data) {
    out.put(static_cast<char>((pixel >> 16) & 0xFF));
    out.put(static_cast<char>((pixel >> 8) & 0xFF));
    out.put(static_cast<char>(pixel & 0xFF));
  }
}

void ExpectSameInk(const Pixels& shown, const Pixels& expected) {
  static int comparison = 0;
  ++comparison;
  // Both pictures are saved before any check, so each comparison leaves a pair under the same
  // number, whether they match or not.
  SavePicture(shown, "shown-" + std::to_string(comparison) + ".ppm");
  SavePicture(expected, "expected-" + std::to_string(comparison) + ".ppm");
  const Ink a = InkOf(shown);
  const Ink b = InkOf(expected);
  ASSERT_GT(b.count, 0u) << "nothing was drawn for comparison";
  ASSERT_GT(a.count, 0u) << "no text shows";
  EXPECT_EQ(a.width, b.width) << "the text is not as wide as in the design's font";
  EXPECT_EQ(a.height, b.height) << "the text is not as tall as in the design's font";
  // Masks of different shape cannot be compared entry by entry.
  if (a.width != b.width || a.height != b.height) return;
  size_t differing = 0;
  for (size_t i = 0; i < a.mask.size(); ++i) differing += a.mask[i] != b.mask[i] ? 1 : 0;
  // One twentieth of the expected ink may differ: 10 pixels of 200, but none when fewer than 20
  // are expected, as the division rounds down.
  EXPECT_LE(differing, b.count / 20) << differing << " of " << b.count << " text pixels differ";
}

}  // namespace quelmora::test
