// The program's one window: six pages (the version, then the five lists),
// the Close button, and the check that runs when the window first becomes
// active.
//
// The class is spread over files by concern: checker_forms.cpp has its
// creation, the message dispatch and the handlers; checker_components_win.cpp
// creates the fonts and controls and places them from the component table
// (checker_components_win.h);
// checker_keyboard_win.cpp has the page keys and where the focus goes;
// checker_accessibility_win.cpp what a screen reader is told and the keys
// the lists and the home link take; checker_display_win.cpp shows what the
// check tells it.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <array>
#include <exception>
#include <string>

#include "check/check_controller.h"
#include "check/check_display.h"
#include "check/check_system_win.h"
#include "report/base/owners_win.h"
#include "ui/accessible_control_win.h"
#include "ui/checker_components_win.h"
#include "ui/page_background_win.h"

namespace quelmora {

class TCheckerForm final : public CheckDisplay {
 public:
  TCheckerForm(HINSTANCE instance, std::wstring home_page);
  TCheckerForm(const TCheckerForm&) = delete;
  TCheckerForm& operator=(const TCheckerForm&) = delete;
  ~TCheckerForm() override;

  // Creates the window and its components; FormCreate runs before it shows.
  // When the window or any of its components cannot be created, tells the
  // user why in a box and returns false.
  bool Create();
  void Show(int show_command);
  HWND Handle() const { return hwnd_; }

  // Keyboard handling that must see messages before they are dispatched:
  // Alt+1 to Alt+6, Ctrl+Tab, and dialog-style navigation. True when the
  // message was used up.
  bool PreTranslateMessage(MSG& msg);

  // After the message loop: hide the window, clean up the check, destroy.
  void Close();

  // CheckDisplay
  void SetStatusText(std::u16string_view text) override;
  void SetProgressPosition(int position) override;
  void ShowProgress(bool visible) override;
  void ClearSections() override;
  void ShowReading(const Reading& reading) override;
  void EnableTimer(bool enabled) override;
  void ProcessPendingMessages() override;
  void AnnounceStatus() override;

 private:
  static LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK TabSheetProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Dispatch(UINT message, WPARAM wparam, LPARAM lparam);
  void ShowException(const char* what);
  void RegisterClasses();
  void CreateForm();

  // Handlers
  LRESULT OnCreate();
  void FormCreate();
  void FormActivate();
  void TimerTimer();
  void FormDestroy();
  void CloseButtonClick();
  void HomeLabelClick();

  void OnActivate(WPARAM wparam);
  LRESULT OnCommand(WPARAM wparam, LPARAM lparam);
  LRESULT OnNotify(const NMHDR& header);
  LRESULT OnColorStatic(HDC dc, HWND control);
  void PaintPage(HDC dc, HWND page);
  // The pages' background and the group box's look, for the theme and the
  // contrast in use.
  void ApplyLook();
  void OnThemeChanged();
  bool OnSetCursor(HWND over);
  void OnEndSession(bool ending);

  // Components (checker_components_win.cpp)
  void CreateFonts();
  void CreateComponents();
  void PlaceComponents();
  // All there once the window has been created: its creation fails when
  // one of them cannot be made.
  HWND Child(Control control) const { return children_.at(IndexOf(control)); }
  SIZE PageSize() const;

  // Screen readers and the keys of the lists and the link
  // (checker_accessibility_win.cpp)
  void MakeAccessible();
  void ForgetAccessible();
  static LRESULT CALLBACK MemoProc(HWND memo, UINT message, WPARAM wparam, LPARAM lparam,
                                   UINT_PTR id, DWORD_PTR data);
  static LRESULT CALLBACK HomeLabelProc(HWND link, UINT message, WPARAM wparam, LPARAM lparam,
                                        UINT_PTR id, DWORD_PTR data);

  // Keyboard (checker_keyboard_win.cpp)
  void SelectPage(int index);
  HWND FocusOnActivation() const;

  HINSTANCE instance_;
  std::wstring home_page_;
  HWND hwnd_ = nullptr;

  // What went wrong while the components were being made, for Create.
  std::exception_ptr creation_error_;

  // The components, by their rows in the component table, and the fonts
  // of those whose row names one.
  std::array<HWND, kComponentCount> children_{};
  std::array<UniqueFont, kComponentCount> own_fonts_;
  UniqueFont window_font_;
  int text_height_ = 16;
  bool timer_enabled_ = false;  // the Timer runs
  PageBackground page_background_;

  // What a screen reader is told of the pages, the lists and the link.
  std::array<AccessibleTraits, kPageCount> page_traits_;
  std::array<AccessibleTraits, kMemoCount> memo_traits_;
  AccessibleTraits home_traits_;
  ComOwner<IAccPropServices> annotations_;

  WindowsCheckSystem check_system_;
  CheckController controller_{*this, check_system_};
  bool activated_once_ = false;
  bool destroyed_ = false;
  HWND saved_focus_ = nullptr;
};

}  // namespace quelmora
