// The program as a person meets it: Quelmora.exe runs on its own, with the
// stand-in diagnostic tool installed in the Wine prefix, and the tests look
// at its window and use its keys from outside.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/ui/window_driver.h"
#include "ui/checker_layout.h"
#include "ui/control_ids.h"

namespace quelmora::test {
namespace {

constexpr int kMemoCount = 5;
constexpr int kProgressMax = 20;
constexpr int kStartLimitMs = 30000;
constexpr int kCheckLimitMs = 30000;
constexpr int kExitLimitMs = 20000;

const wchar_t* const kPageCaptions[kPageCount] = {
    L"&1. DirectX Version",    L"&2. DirectX Debug Levels", L"&3. DirectInput Devices",
    L"&4. DirectShow Filters", L"&5. Video Compressors",    L"&6. Audio Compressors",
};

std::wstring GetEnv(const wchar_t* name) {
  wchar_t buffer[32768];
  const DWORD length = GetEnvironmentVariableW(name, buffer, 32768);
  return length == 0 || length >= 32768 ? std::wstring() : std::wstring(buffer, length);
}

std::wstring FixturePath(const char* name) {
  return Widen(std::string(QUELMORA_FIXTURE_DIR "/") + name);
}

// "Check", or "Check " followed by one to six dots: what the status shows
// before and while the tool runs.
bool IsCheckingStatus(const std::wstring& status) {
  if (status == L"Check") return true;
  const std::wstring head = L"Check ";
  if (status.size() <= head.size() || status.size() > head.size() + 6) return false;
  if (status.compare(0, head.size(), head) != 0) return false;
  return std::all_of(status.begin() + static_cast<long>(head.size()), status.end(),
                     [](wchar_t c) { return c == L'.'; });
}

// A memo's text: each of its lines followed by CR LF.
std::wstring MemoText(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const std::wstring& line : lines) text += line + L"\r\n";
  return text;
}

// What report-dump read from a report: the version and the five memos' texts.
struct Reading {
  bool ok = false;
  std::wstring version;
  std::array<std::wstring, kMemoCount> memos;
};

bool ParseDump(const std::string& dump, Reading* reading) {
  std::istringstream in(dump);
  std::string line;
  if (!std::getline(in, line) || (line != "result: ok" && line != "result: error")) return false;
  reading->ok = line == "result: ok";
  if (!std::getline(in, line) || line.rfind("version: ", 0) != 0) return false;
  reading->version = Widen(line.substr(9));
  for (int memo = 0; memo < kMemoCount; ++memo) {
    const std::string head = "memo" + std::to_string(memo + 1) + ": ";
    if (!std::getline(in, line) || line.rfind(head, 0) != 0) return false;
    const unsigned long count = std::stoul(line.substr(head.size()));
    std::vector<std::wstring> lines;
    for (unsigned long i = 0; i < count; ++i) {
      if (!std::getline(in, line)) return false;
      lines.push_back(Widen(line));
    }
    reading->memos[static_cast<size_t>(memo)] = MemoText(lines);
  }
  return true;
}

// The screen density that programs started from now on see, for as long as
// this object lives; the prefix's own setting comes back afterwards.
class ScreenDensity {
 public:
  explicit ScreenDensity(DWORD pixels_per_inch) {
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                    KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr);
    DWORD size = sizeof(saved_);
    had_value_ = RegQueryValueExW(key_, kValue, nullptr, nullptr, reinterpret_cast<BYTE*>(&saved_),
                                  &size) == ERROR_SUCCESS;
    Set(pixels_per_inch);
  }
  ScreenDensity(const ScreenDensity&) = delete;
  ScreenDensity& operator=(const ScreenDensity&) = delete;
  ~ScreenDensity() {
    if (had_value_) {
      Set(saved_);
    } else {
      RegDeleteValueW(key_, kValue);
    }
    RegCloseKey(key_);
  }

 private:
  static constexpr wchar_t kValue[] = L"LogPixels";
  void Set(DWORD value) {
    RegSetValueExW(key_, kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                   sizeof(value));
  }
  HKEY key_ = nullptr;
  DWORD saved_ = 0;
  bool had_value_ = false;
};

// Text height of the window font "Tahoma" at a character height, as this
// machine draws it.
int TahomaTextHeight(int character_height) {
  HDC screen = GetDC(nullptr);
  HFONT font = CreateFontW(-character_height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kFontFace);
  HGDIOBJ old = SelectObject(screen, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen, &metrics);
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(screen, LF_FACESIZE, face);
  SelectObject(screen, old);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
  return std::wstring(face) == kFontFace ? static_cast<int>(metrics.tmHeight) : -1;
}

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(GetEnv(L"DISPLAY").empty())
        << "the window tests need an X display: run them under xvfb-run";
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    root_ =
        std::wstring(base) + L"quelmora-window-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    RemoveTree(root_);
    CreateDirectoryW(root_.c_str(), nullptr);
    temp_dir_ = root_ + L"temp\\";
    CreateDirectoryW(temp_dir_.c_str(), nullptr);
    log_path_ = root_ + L"tool.log";
  }

  void TearDown() override {
    run_.End();
    RemoveTree(root_);
  }

  // Starts the program with the stand-in tool in `mode` giving `report`,
  // and waits for its window. Fails the test when it does not show.
  void Start(const wchar_t* mode, const std::wstring& report = FixturePath("sample-report.txt"),
             WORD show_command = SW_SHOWNORMAL) {
    const EnvironmentChanges changes = {
        {L"TMP", temp_dir_},
        {L"TEMP", temp_dir_},
        {L"QUELMORA_FAKE_MODE", mode},
        {L"QUELMORA_FAKE_REPORT", report},
        {L"QUELMORA_FAKE_DELAY_MS", L""},
        {L"QUELMORA_FAKE_LOG", log_path_},
    };
    ASSERT_TRUE(run_.Start(Widen(QUELMORA_PROGRAM), changes, show_command))
        << "cannot start " << QUELMORA_PROGRAM;
    ASSERT_NE(run_.WaitForWindow(kStartLimitMs), nullptr) << "the window did not show";
    for (int id : {kPageControlId, kCloseButtonId, kMsgLabelId, kCheckProgressBarId}) {
      ASSERT_NE(run_.Control(id), nullptr) << "no control " << id;
    }
  }

  HWND Child(int id) const { return run_.Control(id); }
  std::wstring Status() const { return TextOf(Child(kMsgLabelId)); }
  bool ProgressVisible() const { return IsWindowVisible(Child(kCheckProgressBarId)) != FALSE; }
  int ProgressPosition() const {
    return static_cast<int>(SendMessageW(Child(kCheckProgressBarId), PBM_GETPOS, 0, 0));
  }
  int SelectedPage() const {
    return static_cast<int>(SendMessageW(Child(kPageControlId), TCM_GETCURSEL, 0, 0));
  }
  // The pages that show, by index.
  std::vector<int> VisiblePages() const {
    std::vector<int> pages;
    for (int i = 0; i < kPageCount; ++i) {
      if (IsWindowVisible(Child(kTabSheet1Id + i))) pages.push_back(i);
    }
    return pages;
  }
  std::array<std::wstring, kMemoCount> Memos() const {
    std::array<std::wstring, kMemoCount> texts;
    for (int i = 0; i < kMemoCount; ++i) {
      texts[static_cast<size_t>(i)] = TextOf(Child(kMemo1Id + i));
    }
    return texts;
  }
  // Lines the stand-in tool logged, one per launch.
  std::vector<std::string> ToolLog() const {
    std::ifstream in(Narrow(log_path_));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::wstring ReportPath() const { return temp_dir_ + L"~10.tmp"; }

  // Waits for the window to show the outcome of the check: the status is
  // "Check" before it and animated during it.
  void WaitForCheckEnd() {
    ASSERT_TRUE(
        WaitUntil([&] { return !ProgressVisible() && !IsCheckingStatus(Status()); }, kCheckLimitMs))
        << "the check did not end; status " << Narrow(Status());
  }

  // Waits for the tool to have been started and the window to show so.
  void WaitForToolRunning() {
    ASSERT_TRUE(
        WaitUntil([&] { return !run_.Tools().empty() && ProgressVisible(); }, kStartLimitMs))
        << "no tool started";
  }

  // Brings the program's window to the front, where typed keys go.
  void BringToFront() {
    SetForegroundWindow(run_.Form());
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == run_.Form(); }, 10000));
  }

  ProgramRun run_;
  std::wstring root_;
  std::wstring temp_dir_;  // the program's temporary directory, with a backslash
  std::wstring log_path_;
};

// ---------------------------------------------------------------------------
// Start and the check

// Started minimised, the window waits for its first activation; then the
// tool runs, and the status and the progress bar move while it does.
TEST_F(WindowTest, CheckWaitsForTheFirstActivationAndAnimatesWhileTheToolRuns) {
  ASSERT_NO_FATAL_FAILURE(Start(L"hang", FixturePath("sample-report.txt"), SW_SHOWMINNOACTIVE));
  ASSERT_TRUE(IsIconic(run_.Form()));
  EXPECT_EQ(SelectedPage(), 0);
  EXPECT_EQ(VisiblePages(), std::vector<int>{0});
  EXPECT_EQ(Status(), L"Check");
  EXPECT_FALSE(ProgressVisible());
  for (const std::wstring& memo : Memos()) EXPECT_EQ(memo, L"");
  // Nothing starts while the window has not been active.
  EXPECT_FALSE(WaitUntil([&] { return !ToolLog().empty(); }, 1500));
  EXPECT_EQ(Status(), L"Check");

  ShowWindow(run_.Form(), SW_RESTORE);
  ASSERT_NO_FATAL_FAILURE(WaitForToolRunning());
  EXPECT_EQ(run_.FocusedControl(), Child(kCloseButtonId));

  // Watch the animation through a whole cycle, from six dots back to one:
  // every status is one of its forms, and the bar shows throughout with
  // positions in range.
  std::set<std::wstring> statuses;
  std::set<int> positions;
  bool six_dots_seen = false, cycled = false;
  WaitUntil(
      [&] {
        const std::wstring status = Status();
        EXPECT_TRUE(IsCheckingStatus(status) && status != L"Check") << Narrow(status);
        EXPECT_TRUE(ProgressVisible());
        const int position = ProgressPosition();
        EXPECT_GE(position, 1);
        EXPECT_LE(position, kProgressMax);
        statuses.insert(status);
        positions.insert(position);
        if (status == L"Check ......") six_dots_seen = true;
        if (six_dots_seen && status == L"Check .") cycled = true;
        return cycled && statuses.size() == 6 && positions.size() >= 6;
      },
      20000);
  EXPECT_TRUE(cycled);
  EXPECT_EQ(statuses.size(), 6u);
  EXPECT_GE(positions.size(), 6u);
  EXPECT_EQ(ToolLog().size(), 1u);
  for (const std::wstring& memo : Memos()) EXPECT_EQ(memo, L"");
}

// A window a person can only move and close, centred on the screen.
TEST_F(WindowTest, WindowHasAFixedSizeAndOnlyTheCloseBox) {
  ASSERT_NO_FATAL_FAILURE(Start(L"hang"));
  HWND form = run_.Form();
  EXPECT_EQ(TextOf(form), kApplicationTitle);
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

// What the window shows when the check is over, and what stays behind once
// the program has been closed.
TEST_F(WindowTest, OutcomeOfTheCheckShowsInTheWindow) {
  const std::array<std::wstring, kMemoCount> sample_memos = {
      MemoText({L"Alpha part: 0/4 (plain)", L"Beta part:  2/4 (extra)"}),
      MemoText({L"Device Name: Sample Pad", L"Attached: 1", L"", L"Device Name: Sample Board",
                L"Attached: 1"}),
      MemoText({L"1. Filter Alpha", L"alpha.dll,1.00.0001", L"", L"2. Filter Beta", L"beta.dll"}),
      MemoText({L"1. Codec Video A", L"1.2", L"", L"2. Codec Video B"}),
      MemoText({L"1. Codec Audio A", L"auda.dll"}),
  };
  const std::array<std::wstring, kMemoCount> no_memos{};
  const struct {
    const char* name;
    const wchar_t* mode;
    const char* fixture;
    const wchar_t* status;
    const std::array<std::wstring, kMemoCount>& memos;
    bool report_stays;  // an unreadable report is left for a look
  } cases[] = {
      {"sample report", L"write", "sample-report.txt", L"Build 99.1", sample_memos, false},
      {"no report written", L"nowrite", "sample-report.txt", L"Error!", no_memos, false},
      {"report without a version", L"write", "no-version.txt", L"Error!", no_memos, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Start(c.mode, FixturePath(c.fixture)));
    ASSERT_NO_FATAL_FAILURE(WaitForCheckEnd());
    EXPECT_EQ(Status(), c.status);
    EXPECT_FALSE(ProgressVisible());
    const std::array<std::wstring, kMemoCount> memos = Memos();
    for (int i = 0; i < kMemoCount; ++i) {
      EXPECT_EQ(memos[static_cast<size_t>(i)], c.memos[static_cast<size_t>(i)]) << "memo " << i + 1;
    }
    EXPECT_EQ(PathExists(ReportPath()), c.report_stays);

    PostMessageW(run_.Form(), WM_CLOSE, 0, 0);
    DWORD exit_code = 1;
    ASSERT_TRUE(run_.WaitForExit(kExitLimitMs, &exit_code));
    EXPECT_EQ(exit_code, 0u);
    EXPECT_EQ(PathExists(ReportPath()), c.report_stays);
    EXPECT_EQ(ToolLog().size(), 1u);
    run_.Reset();
    DeleteFileW(ReportPath().c_str());
    DeleteFileW(log_path_.c_str());
  }
}

// The first report of each encoding, by names like "05-win7-ansi1252-de.txt";
// a name of another shape stands for itself.
std::vector<std::wstring> OnePerEncoding(std::vector<std::wstring> names) {
  std::sort(names.begin(), names.end());
  std::set<std::wstring> seen;
  std::vector<std::wstring> chosen;
  for (const std::wstring& name : names) {
    const std::wstring stem = name.substr(0, name.rfind(L'.'));
    const size_t first = stem.find(L'-');
    const size_t second = first == std::wstring::npos ? first : stem.find(L'-', first + 1);
    std::wstring encoding = stem;
    if (second != std::wstring::npos) {
      encoding = stem.substr(second + 1, stem.find(L'-', second + 1) - second - 1);
    }
    if (seen.insert(encoding).second) chosen.push_back(name);
  }
  return chosen;
}

// Real reports, one of each encoding: the window shows what report-dump
// reads from each (report-dump itself is held to every report elsewhere).
TEST_F(WindowTest, RealReportsShowWhatReportDumpReads) {
  const std::wstring dir = Widen(QUELMORA_SHARED_REPORTS_DIR) + L"\\";
  const std::vector<std::wstring> reports = OnePerEncoding(FilesIn(dir));
  if (reports.empty()) GTEST_SKIP() << "no real reports in " << QUELMORA_SHARED_REPORTS_DIR;
  for (const std::wstring& name : reports) {
    SCOPED_TRACE(Narrow(name));
    const std::wstring report = dir + name;
    int dump_exit = -1;
    Reading expected;
    ASSERT_TRUE(ParseDump(
        RunAndCapture(Widen(QUELMORA_REPORT_DUMP), L"\"" + report + L"\"", &dump_exit), &expected));
    EXPECT_EQ(dump_exit, expected.ok ? 0 : 1);
    ASSERT_NO_FATAL_FAILURE(Start(L"write", report));
    ASSERT_NO_FATAL_FAILURE(WaitForCheckEnd());
    EXPECT_EQ(Status(), expected.ok ? expected.version : L"Error!");
    const std::array<std::wstring, kMemoCount> memos = Memos();
    for (int i = 0; i < kMemoCount; ++i) {
      EXPECT_TRUE(memos[static_cast<size_t>(i)] == expected.memos[static_cast<size_t>(i)])
          << "memo " << i + 1 << " differs from report-dump's";
    }
    run_.Reset();
    DeleteFileW(ReportPath().c_str());
  }
}

// ---------------------------------------------------------------------------
// Pages and keys

TEST_F(WindowTest, PagesHaveTheirCaptionsAndKeysSelectThem) {
  ASSERT_NO_FATAL_FAILURE(Start(L"hang"));  // the pages work while the tool runs
  HWND tabs = Child(kPageControlId);
  ASSERT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), kPageCount);
  for (int i = 0; i < kPageCount; ++i) {
    EXPECT_EQ(run_.TabCaption(tabs, i), kPageCaptions[i]) << "page " << i + 1;
  }
  ASSERT_NO_FATAL_FAILURE(WaitForToolRunning());
  ASSERT_NO_FATAL_FAILURE(BringToFront());

  const struct {
    const char* keys;
    std::vector<WORD> modifiers;
    std::vector<WORD> typed;
    int page;  // the page selected afterwards
  } steps[] = {
      {"Alt+3", {VK_MENU}, {'3'}, 2},
      {"Alt+6", {VK_MENU}, {'6'}, 5},
      {"Alt+1", {VK_MENU}, {'1'}, 0},
      {"Alt+5", {VK_MENU}, {'5'}, 4},
      {"Alt+2", {VK_MENU}, {'2'}, 1},
      {"Alt+4", {VK_MENU}, {'4'}, 3},
      // From the Close button Tab moves into the page's memo; from there
      // Ctrl+Tab and Ctrl+Shift+Tab step through the pages, round the end.
      {"Tab", {}, {VK_TAB}, 3},
      {"Ctrl+Tab", {VK_CONTROL}, {VK_TAB}, 4},
      {"Ctrl+Tab twice", {VK_CONTROL}, {VK_TAB, VK_TAB}, 0},
      {"Ctrl+Shift+Tab", {VK_CONTROL, VK_SHIFT}, {VK_TAB}, 5},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.keys);
    TypeKeys(step.modifiers, step.typed);
    EXPECT_TRUE(WaitUntil(
        [&] {
          return SelectedPage() == step.page && VisiblePages() == std::vector<int>{step.page};
        },
        10000))
        << "selected " << SelectedPage();
  }
  // Focus is still inside the page control after stepping through pages.
  HWND focus = run_.FocusedControl();
  EXPECT_TRUE(focus == tabs || IsChild(tabs, focus));
  EXPECT_TRUE(IsCheckingStatus(Status()));
}

// Every way of closing ends the program with exit code 0, and a tool that
// still runs is stopped and its half-written report removed first.
TEST_F(WindowTest, ClosingWhileTheToolRunsStopsItAndRemovesTheReport) {
  const struct {
    const char* how;
    void (*close)(HWND form, HWND close_button);
  } cases[] = {
      {"Enter", [](HWND, HWND) { TypeKeys({}, {VK_RETURN}); }},
      {"Space", [](HWND, HWND) { TypeKeys({}, {VK_SPACE}); }},
      {"click on Close",
       [](HWND, HWND button) {
         const SIZE size = ClientSize(button);
         const LPARAM centre = MAKELPARAM(size.cx / 2, size.cy / 2);
         PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, centre);
         PostMessageW(button, WM_LBUTTONUP, 0, centre);
       }},
      {"close box", [](HWND form, HWND) { PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"Alt+F4", [](HWND, HWND) { TypeKeys({VK_MENU}, {VK_F4}); }},
      {"WM_CLOSE", [](HWND form, HWND) { PostMessageW(form, WM_CLOSE, 0, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_NO_FATAL_FAILURE(Start(L"partial-hang"));
    ASSERT_TRUE(WaitUntil([&] { return PathExists(ReportPath()) && !run_.Tools().empty(); },
                          kStartLimitMs));
    ASSERT_NO_FATAL_FAILURE(BringToFront());
    ASSERT_EQ(run_.FocusedControl(), Child(kCloseButtonId));
    c.close(run_.Form(), Child(kCloseButtonId));
    DWORD exit_code = 1;
    ASSERT_TRUE(run_.WaitForExit(kExitLimitMs, &exit_code)) << "the program did not end";
    EXPECT_EQ(exit_code, 0u);
    EXPECT_TRUE(run_.ToolsEnded());
    EXPECT_EQ(FilesIn(temp_dir_), std::vector<std::wstring>{});
    run_.Reset();
    RemoveTree(temp_dir_);
    CreateDirectoryW(temp_dir_.c_str(), nullptr);
  }
}

// Logging off while the tool runs: by the time the program has answered
// WM_ENDSESSION the tool is gone and so is its report, as Windows may end
// the process right after.
TEST_F(WindowTest, EndOfSessionStopsTheToolBeforeItAnswers) {
  ASSERT_NO_FATAL_FAILURE(Start(L"partial-hang"));
  ASSERT_TRUE(
      WaitUntil([&] { return PathExists(ReportPath()) && !run_.Tools().empty(); }, kStartLimitMs));
  DWORD_PTR may_end = FALSE;
  ASSERT_TRUE(SendMessageTimeoutW(run_.Form(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                  SMTO_ABORTIFHUNG, 10000, &may_end));
  EXPECT_TRUE(may_end);
  DWORD_PTR ignored = 0;
  ASSERT_TRUE(SendMessageTimeoutW(run_.Form(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF,
                                  SMTO_ABORTIFHUNG, 10000, &ignored));
  EXPECT_TRUE(run_.ToolsEnded());
  EXPECT_FALSE(PathExists(ReportPath()));
  DWORD exit_code = 1;
  ASSERT_TRUE(run_.WaitForExit(kExitLimitMs, &exit_code));
  EXPECT_EQ(exit_code, 0u);
  EXPECT_EQ(FilesIn(temp_dir_), std::vector<std::wstring>{});
}

// Switching to another window and back starts no second check, whether the
// first still runs or is over.
TEST_F(WindowTest, ActivatingAgainStartsNoSecondCheck) {
  WNDCLASSW other_class{};
  other_class.lpfnWndProc = DefWindowProcW;
  other_class.hInstance = GetModuleHandleW(nullptr);
  other_class.lpszClassName = L"QuelmoraTestOtherWindow";
  RegisterClassW(&other_class);
  HWND other = CreateWindowExW(0, other_class.lpszClassName, L"Other", WS_OVERLAPPEDWINDOW, 0, 0,
                               200, 100, nullptr, nullptr, other_class.hInstance, nullptr);
  ASSERT_NE(other, nullptr);
  ShowWindow(other, SW_SHOWNOACTIVATE);

  const struct {
    const char* name;
    const wchar_t* mode;
    bool still_running;
  } cases[] = {
      {"while the tool runs", L"hang", true},
      {"after the check", L"write", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Start(c.mode));
    if (c.still_running) {
      ASSERT_NO_FATAL_FAILURE(WaitForToolRunning());
    } else {
      ASSERT_NO_FATAL_FAILURE(WaitForCheckEnd());
    }
    const std::wstring status = Status();

    for (int round = 0; round < 2; ++round) {
      SetForegroundWindow(other);
      ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == other; }, 10000));
      ASSERT_NO_FATAL_FAILURE(BringToFront());
    }
    // A second launch would show within moments; none may come.
    EXPECT_FALSE(WaitUntil([&] { return ToolLog().size() > 1 || run_.Tools().size() > 1; }, 2000));
    EXPECT_EQ(ToolLog().size(), 1u);
    if (c.still_running) {
      EXPECT_TRUE(IsCheckingStatus(Status()));
      EXPECT_TRUE(ProgressVisible());
    } else {
      EXPECT_EQ(Status(), status);
      EXPECT_FALSE(ProgressVisible());
    }
    run_.Reset();
    DeleteFileW(log_path_.c_str());
  }
  DestroyWindow(other);
}

// ---------------------------------------------------------------------------
// Layout

// Positions and sizes follow the window font's text height on the screen:
// design values at 120 pixels per inch, three quarters of them at 96.
TEST_F(WindowTest, LayoutScalesWithTheWindowFont) {
  const struct {
    int pixels_per_inch;
    int text_height;
    SIZE client;
    RECT close_button;  // left, top, width, height
  } cases[] = {
      {96, 12, {341, 335}, {271, 311, 56, 19}},
      {120, 16, {454, 447}, {361, 414, 75, 25}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pixels_per_inch);
    ASSERT_EQ(TahomaTextHeight(ScaledWindowFontHeight(c.pixels_per_inch)), c.text_height)
        << "Tahoma is not installed in the prefix";
    ScreenDensity density(static_cast<DWORD>(c.pixels_per_inch));
    ASSERT_NO_FATAL_FAILURE(Start(L"hang"));
    auto scale = [&](int design) { return ScaleLength(design, c.text_height); };

    HWND form = run_.Form();
    const SIZE client = ClientSize(form);
    EXPECT_EQ(client.cx, c.client.cx);
    EXPECT_EQ(client.cy, c.client.cy);
    EXPECT_EQ(client.cx, scale(kClientWidth));
    EXPECT_EQ(client.cy, scale(kClientHeight));

    HWND page = Child(kTabSheet1Id);
    ASSERT_NE(page, nullptr);
    const std::map<Control, int> ids = {
        {Control::PageControl, kPageControlId},
        {Control::Label2, kLabel2Id},
        {Control::Label3, kLabel3Id},
        {Control::HomeLabel, kHomeLabelId},
        {Control::GroupBox1, kGroupBox1Id},
        {Control::MsgLabel, kMsgLabelId},
        {Control::CheckProgressBar, kCheckProgressBarId},
        {Control::CloseButton, kCloseButtonId},
    };
    POINT group{};
    for (const Placement& p : kLayout) {
      if (p.control == Control::GroupBox1) group = {p.left, p.top};
    }
    const int page_height = ClientSize(page).cy;
    for (const Placement& p : kLayout) {
      const int id = ids.at(p.control);
      SCOPED_TRACE(id);
      HWND control = Child(id);
      ASSERT_NE(control, nullptr);
      // Controls of the group box sit on the page, offset by the box.
      HWND parent = p.parent == Control::Form ? form : page;
      const POINT offset = p.parent == Control::GroupBox1 ? group : POINT{0, 0};
      EXPECT_EQ(GetParent(control), parent);
      const int top = p.anchor_bottom ? page_height - scale(kDesignPageHeight - p.top - offset.y)
                                      : scale(p.top + offset.y);
      const RECT expected{scale(p.left + offset.x), top, scale(p.left + offset.x) + scale(p.width),
                          top + scale(p.height)};
      const RECT actual = RectIn(control, parent);
      EXPECT_EQ(actual.left, expected.left);
      EXPECT_EQ(actual.top, expected.top);
      EXPECT_EQ(actual.right - actual.left, expected.right - expected.left);
      EXPECT_EQ(actual.bottom - actual.top, expected.bottom - expected.top);
    }
    const RECT close = RectIn(Child(kCloseButtonId), form);
    EXPECT_EQ(close.left, c.close_button.left);
    EXPECT_EQ(close.top, c.close_button.top);
    EXPECT_EQ(close.right - close.left, c.close_button.right);
    EXPECT_EQ(close.bottom - close.top, c.close_button.bottom);
    // The memos fill their pages.
    for (int i = 0; i < kMemoCount; ++i) {
      HWND memo = Child(kMemo1Id + i);
      HWND memo_page = Child(kTabSheet1Id + 1 + i);
      EXPECT_EQ(GetParent(memo), memo_page);
      const RECT rect = RectIn(memo, memo_page);
      const SIZE size = ClientSize(memo_page);
      EXPECT_EQ(rect.left, 0);
      EXPECT_EQ(rect.top, 0);
      EXPECT_EQ(rect.right, size.cx);
      EXPECT_EQ(rect.bottom, size.cy);
    }
    run_.Reset();
  }
}

}  // namespace
}  // namespace quelmora::test

namespace quelmora::test {
namespace {

// Closing before the check starts, after it succeeded and after it failed:
// exit code 0 each time, and only a failed check's report stays behind.
TEST_F(WindowTest, ClosingInEachPhaseEndsCleanly) {
  const struct {
    const char* phase;
    const wchar_t* mode;
    const char* fixture;
    WORD show_command;  // minimised: never activated, so no check starts
    bool tool_started;
    bool report_stays;
  } cases[] = {
      {"before the tool starts", L"write", "sample-report.txt", SW_SHOWMINNOACTIVE, false, false},
      {"after success", L"write", "sample-report.txt", SW_SHOWNORMAL, true, false},
      {"after an error", L"write", "no-version.txt", SW_SHOWNORMAL, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phase);
    Start(c.mode, FixturePath(c.fixture), c.show_command);
    if (c.tool_started) {
      WaitForCheckEnd();
    } else {
      Sleep(1500);
      EXPECT_EQ(Status(), L"Check");
    }
    PostMessageW(run_.Form(), WM_CLOSE, 0, 0);
    DWORD exit_code = 1;
    EXPECT_TRUE(run_.WaitForExit(kStartLimitMs, &exit_code));
    EXPECT_EQ(exit_code, 0u);
    EXPECT_EQ(ToolLog().size(), c.tool_started ? 1u : 0u);
    EXPECT_EQ(PathExists(ReportPath()), c.report_stays);
    run_.Reset();
    DeleteFileW(ReportPath().c_str());
    DeleteFileW(log_path_.c_str());
  }
}

// Two copies share the report's fixed name. Neither may crash or hang: each
// ends with the version or "Error!", and closes with exit code 0.
TEST_F(WindowTest, TwoCopiesAtOnceEachEndInADefinedState) {
  const EnvironmentChanges changes = {
      {L"TMP", temp_dir_},
      {L"TEMP", temp_dir_},
      {L"QUELMORA_FAKE_MODE", L"write"},
      {L"QUELMORA_FAKE_REPORT", FixturePath("sample-report.txt")},
      {L"QUELMORA_FAKE_DELAY_MS", L"1000"},
      {L"QUELMORA_FAKE_LOG", log_path_},
  };
  ProgramRun second;
  ASSERT_TRUE(run_.Start(Widen(QUELMORA_PROGRAM), changes));
  ASSERT_TRUE(second.Start(Widen(QUELMORA_PROGRAM), changes));
  ASSERT_NE(run_.WaitForWindow(kStartLimitMs), nullptr);
  ASSERT_NE(second.WaitForWindow(kStartLimitMs), nullptr);
  // Both windows get activated once, so both start a check.
  SetForegroundWindow(second.Form());
  Sleep(500);
  SetForegroundWindow(run_.Form());
  for (ProgramRun* run : {&run_, &second}) {
    HWND status = run->Control(kMsgLabelId);
    HWND progress = run->Control(kCheckProgressBarId);
    std::wstring text;
    EXPECT_TRUE(WaitUntil(
        [&] {
          run->Tools();  // notes each tool while it can still be found
          text = TextOf(status);
          return !IsWindowVisible(progress) && (text == L"Build 99.1" || text == L"Error!");
        },
        kCheckLimitMs))
        << "status " << Narrow(text);
  }
  for (ProgramRun* run : {&run_, &second}) {
    PostMessageW(run->Form(), WM_CLOSE, 0, 0);
    DWORD exit_code = 1;
    EXPECT_TRUE(run->WaitForExit(kStartLimitMs, &exit_code));
    EXPECT_EQ(exit_code, 0u);
    for (HANDLE tool : run->Tools()) EXPECT_EQ(WaitForSingleObject(tool, 0), WAIT_OBJECT_0);
  }
}

}  // namespace
}  // namespace quelmora::test
