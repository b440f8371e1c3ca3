// The window's components in one table: for each its name in the design,
// its kind, its parent, what it is created with (identifier, style, text),
// where it goes at 120 pixels per inch, and its font. The window creates
// them in the table's order, which is also the order in which the Tab key
// visits them (checker_components_win.cpp creates and places them).
//
// What the design's names stand for:
//   CheckerForm        the window itself (TCheckerForm); it has no row here
//   PageControl        the tabs with the six pages
//   TabSheet1          page 1, "DirectX Version": banner, status and link
//   TabSheet2..6       the pages of the five lists
//   Memo1..Memo5       the five lists, read-only, one on each page from
//                      TabSheet2 on; Memo i shows the report's section i
//   Label2             the banner, "Quelmora"
//   Label3             "(Freeware)", beside the banner
//   HomeLabel          the home page link
//   GroupBox1          the "Version Information" box around the status
//   MsgLabel           the status: "Check", its moving dots, then the
//                      version or "Error!"
//   CheckProgressBar   the progress bar under the status while the tool runs
//   CloseButton        "Close", which ends the program
//   Timer              not a window: the poll timer (kTimerId, every
//                      kTimerPeriodMs) that watches the diagnostic tool. Its
//                      tag, the tick counter of the status's dots, is the
//                      check's timer_tag_ (check/check_controller.h).
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <cstddef>
#include <iterator>

#include "check/check_ticks.h"
#include "report/model/section_table.h"

namespace quelmora {

constexpr wchar_t kApplicationTitle[] = L"Quelmora";
constexpr wchar_t kCheckerFormClass[] = L"QuelmoraCheckerForm";
constexpr wchar_t kTabSheetClass[] = L"QuelmoraTabSheet";

constexpr unsigned kTimerId = 1;
constexpr unsigned kTimerPeriodMs = kPollPeriodMs;

// The components by their design names, in the table's order.
enum class Control {
  CloseButton,
  PageControl,
  TabSheet1,
  TabSheet2,
  TabSheet3,
  TabSheet4,
  TabSheet5,
  TabSheet6,
  Label2,
  Label3,
  HomeLabel,
  GroupBox1,
  MsgLabel,
  CheckProgressBar,
  Memo1,
  Memo2,
  Memo3,
  Memo4,
  Memo5,
  Form,  // the window itself, as a parent
};

enum class Kind { PushButton, PageControl, Page, Label, GroupBox, ProgressBar, Memo };

constexpr const wchar_t* WindowClassOf(Kind kind) {
  switch (kind) {
    case Kind::PushButton:
    case Kind::GroupBox:
      return WC_BUTTONW;
    case Kind::PageControl:
      return WC_TABCONTROLW;
    case Kind::Page:
      return kTabSheetClass;
    case Kind::Label:
      return WC_STATICW;
    case Kind::ProgressBar:
      return PROGRESS_CLASSW;
    case Kind::Memo:
      return WC_EDITW;
  }
  return nullptr;
}

// How a component's rectangle is found.
enum class Fit {
  Design,  // the design's rectangle, scaled
  // The same, but keeping its distance to the page's bottom edge when the
  // page turns out taller or shorter than designed (a page loses height to
  // extra rows of tabs).
  DesignFromBottom,
  DisplayArea,  // the page control's display area (a page)
  Parent,       // all of its parent's client area (a list on its page)
};

// Pixels at 120 pixels per inch, within the parent's client area.
struct DesignRect {
  int left = 0, top = 0, width = 0, height = 0;
};

// "Tahoma" of this character height at 120 pixels per inch; 0: the
// window's font.
struct DesignFont {
  int height = 0;
  bool underline = false;
};

struct Component {
  Control name;
  const char* design_name;  // for messages
  Kind kind;
  // In the design. Windows has the group box's contents as its siblings
  // instead (see WindowParentOf).
  Control parent;
  int id;
  DWORD style;  // besides WS_CHILD
  DWORD ex_style;
  // A page's text is its tab's caption; null: the home page's address, a
  // setting of the build.
  const wchar_t* text;
  Fit fit;
  DesignRect rect;
  DesignFont font;
};

// The caption of the page that shows list `index`, from the report's one
// table of sections, as wide text (the captions are ASCII).
template <size_t index>
inline constexpr auto kListPageCaption = [] {
  constexpr std::string_view caption = kListSections[index].caption;
  std::array<wchar_t, caption.size() + 1> wide{};
  for (size_t i = 0; i < caption.size(); ++i) {
    if (static_cast<unsigned char>(caption[i]) >= 0x80) throw "a page's caption is ASCII";
    wide[i] = static_cast<wchar_t>(caption[i]);
  }
  return wide;
}();

constexpr DWORD kLabelStyle = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
// Hidden until selected. No WS_CLIPCHILDREN: a page must repaint what lies
// under the group box (a hidden progress bar, say), which the box does not
// paint itself.
constexpr DWORD kPageStyle = 0;
// Read-only, no word wrap (horizontal auto-scroll), no scroll bars.
constexpr DWORD kMemoStyle = WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL |
                             ES_AUTOVSCROLL | ES_NOHIDESEL;

// Each row: name, design name, kind, parent, identifier, style, extended
// style, text, fit, design rectangle (left, top, width, height), font
// (character height, underlined).
// clang-format off
inline constexpr Component kComponents[] = {
    // First, so that it is the first to take the focus.
    {Control::CloseButton, "CloseButton", Kind::PushButton, Control::Form, 1020,
     WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"Close",
     Fit::Design, {361, 414, 75, 25}, {}},
    // Skipped by the Tab key; tabs wrap onto several rows when they must.
    {Control::PageControl, "PageControl", Kind::PageControl, Control::Form, 1000,
     WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TCS_MULTILINE, WS_EX_CONTROLPARENT, L"",
     Fit::Design, {16, 16, 424, 390}, {}},
    {Control::TabSheet1, "TabSheet1", Kind::Page, Control::PageControl, 1001,
     kPageStyle, WS_EX_CONTROLPARENT, L"&1. DirectX Version", Fit::DisplayArea, {}, {}},
    {Control::TabSheet2, "TabSheet2", Kind::Page, Control::PageControl, 1002,
     kPageStyle, WS_EX_CONTROLPARENT, kListPageCaption<0>.data(), Fit::DisplayArea, {}, {}},
    {Control::TabSheet3, "TabSheet3", Kind::Page, Control::PageControl, 1003,
     kPageStyle, WS_EX_CONTROLPARENT, kListPageCaption<1>.data(), Fit::DisplayArea, {}, {}},
    {Control::TabSheet4, "TabSheet4", Kind::Page, Control::PageControl, 1004,
     kPageStyle, WS_EX_CONTROLPARENT, kListPageCaption<2>.data(), Fit::DisplayArea, {}, {}},
    {Control::TabSheet5, "TabSheet5", Kind::Page, Control::PageControl, 1005,
     kPageStyle, WS_EX_CONTROLPARENT, kListPageCaption<3>.data(), Fit::DisplayArea, {}, {}},
    {Control::TabSheet6, "TabSheet6", Kind::Page, Control::PageControl, 1006,
     kPageStyle, WS_EX_CONTROLPARENT, kListPageCaption<4>.data(), Fit::DisplayArea, {}, {}},
    {Control::Label2, "Label2", Kind::Label, Control::TabSheet1, 1021,
     kLabelStyle, 0, kApplicationTitle,
     Fit::Design, {16, 19, 283, 33}, {27}},
    {Control::Label3, "Label3", Kind::Label, Control::TabSheet1, 1022,
     kLabelStyle, 0, L"(Freeware)",
     Fit::Design, {310, 33, 65, 16}, {13}},
    // A link a person at the keyboard reaches too: after the Close button.
    {Control::HomeLabel, "HomeLabel", Kind::Label, Control::TabSheet1, 1026,
     kLabelStyle | WS_TABSTOP | SS_NOTIFY, 0, nullptr,
     Fit::DesignFromBottom, {260, 308, 139, 16}, {13, true}},
    {Control::GroupBox1, "GroupBox1", Kind::GroupBox, Control::TabSheet1, 1023,
     WS_VISIBLE | BS_GROUPBOX, 0, L"Version Information",
     Fit::Design, {16, 96, 384, 140}, {}},
    // Keeps its size: text that does not fit is cut off.
    {Control::MsgLabel, "MsgLabel", Kind::Label, Control::GroupBox1, 1024,
     WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, L"Check",
     Fit::Design, {24, 29, 337, 54}, {40}},
    // Hidden until the tool runs.
    {Control::CheckProgressBar, "CheckProgressBar", Kind::ProgressBar, Control::GroupBox1, 1025,
     0, 0, L"",
     Fit::Design, {24, 89, 337, 21}, {}},
    {Control::Memo1, "Memo1", Kind::Memo, Control::TabSheet2, 1011,
     kMemoStyle, WS_EX_CLIENTEDGE, L"", Fit::Parent, {}, {}},
    {Control::Memo2, "Memo2", Kind::Memo, Control::TabSheet3, 1012,
     kMemoStyle, WS_EX_CLIENTEDGE, L"", Fit::Parent, {}, {}},
    {Control::Memo3, "Memo3", Kind::Memo, Control::TabSheet4, 1013,
     kMemoStyle, WS_EX_CLIENTEDGE, L"", Fit::Parent, {}, {}},
    {Control::Memo4, "Memo4", Kind::Memo, Control::TabSheet5, 1014,
     kMemoStyle, WS_EX_CLIENTEDGE, L"", Fit::Parent, {}, {}},
    {Control::Memo5, "Memo5", Kind::Memo, Control::TabSheet6, 1015,
     kMemoStyle, WS_EX_CLIENTEDGE, L"", Fit::Parent, {}, {}},
};
// clang-format on

constexpr size_t kComponentCount = std::size(kComponents);

constexpr size_t IndexOf(Control control) {
  return static_cast<size_t>(control);
}

constexpr const Component& RowOf(Control control) {
  return kComponents[IndexOf(control)];
}

constexpr int IdOf(Control control) {
  return RowOf(control).id;
}

constexpr int CountOf(Kind kind) {
  int count = 0;
  for (const Component& c : kComponents) count += c.kind == kind ? 1 : 0;
  return count;
}

constexpr int kPageCount = CountOf(Kind::Page);
constexpr int kMemoCount = CountOf(Kind::Memo);

// Page `index` (0 for TabSheet1) and list `index` (0 for Memo1).
constexpr Control TabSheet(int index) {
  return static_cast<Control>(static_cast<int>(Control::TabSheet1) + index);
}
constexpr Control Memo(int index) {
  return static_cast<Control>(static_cast<int>(Control::Memo1) + index);
}

// The window a component is created in: a group box is no good parent for
// other controls, so what the design puts in one goes on the box's own
// parent, offset by the box's position.
constexpr Control WindowParentOf(const Component& component) {
  if (component.parent == Control::Form) return Control::Form;
  const Component& parent = RowOf(component.parent);
  return parent.kind == Kind::GroupBox ? parent.parent : component.parent;
}

// What the code above and the window rely on: rows in the order of their
// names, parents before their children, pages and lists one after the
// other with consecutive identifiers (tests find them so), no identifier
// twice.
constexpr bool TableHoldsTogether() {
  for (size_t i = 0; i < kComponentCount; ++i) {
    const Component& c = kComponents[i];
    if (IndexOf(c.name) != i) return false;
    if (c.parent != Control::Form && IndexOf(c.parent) >= i) return false;
    for (size_t j = 0; j < i; ++j) {
      if (kComponents[j].id == c.id) return false;
    }
  }
  for (int i = 0; i < kPageCount; ++i) {
    if (RowOf(TabSheet(i)).kind != Kind::Page) return false;
    if (IdOf(TabSheet(i)) != IdOf(Control::TabSheet1) + i) return false;
  }
  for (int i = 0; i < kMemoCount; ++i) {
    if (RowOf(Memo(i)).kind != Kind::Memo) return false;
    if (IdOf(Memo(i)) != IdOf(Control::Memo1) + i) return false;
    if (RowOf(Memo(i)).parent != TabSheet(i + 1)) return false;
  }
  return IndexOf(Control::Form) == kComponentCount;
}
static_assert(TableHoldsTogether());

}  // namespace quelmora
