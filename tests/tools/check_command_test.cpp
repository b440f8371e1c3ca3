// report-dump --check run as a script runs it, with the stand-in tool as
// the test prefix's dxdiag.exe (on Windows itself, the one the test build
// is told to start): each outcome, its exit status, its JSON, and a
// temporary folder left as it was found. What only Windows itself shows is
// in check_command_on_windows_test.cpp.
#include <windows.h>

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/check/check_test_support.h"
#include "tests/support/registry_override.h"
#include "tests/support/run_program_win.h"
#include "tests/support/under_wine_win.h"
#include "tests/tools/check_command_support_win.h"

namespace quelmora::test {
namespace {

class CheckCommandTest : public CheckTest {
 protected:
  ProgramOutput Check(const std::wstring& options) {
    return RunProgram(Widen(QUELMORA_REPORT_DUMP), L"--check " + options, Root(), 60000);
  }
  // What the temporary folder holds: nothing, after any check.
  std::vector<std::wstring> LeftInTemp() const { return FilesIn(temp_dir_); }
};

const std::regex kIsoTime(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)");

TEST_F(CheckCommandTest, AVersionIsReadAndNothingIsLeft) {
  const ProgramOutput json = Check(L"--json");
  EXPECT_EQ(json.exit_code, 0) << json.err;
  EXPECT_EQ(json.err, "");
  // One line; the computer and the time of the check in place of a file.
  ASSERT_FALSE(json.out.empty());
  EXPECT_EQ(json.out.find('\n'), json.out.size() - 1);
  EXPECT_EQ(json.out.rfind("{\"computer\":\"", 0), 0u) << json.out;
  EXPECT_NE(Member(json.out, "computer"), "");
  EXPECT_TRUE(std::regex_match(Member(json.out, "checked_at"), kIsoTime)) << json.out;
  EXPECT_EQ(json.out.find("\"file\""), std::string::npos);
  EXPECT_EQ(Member(json.out, "result"), "ok");
  EXPECT_EQ(Member(json.out, "version"), "Build 99.1");
  EXPECT_NE(
      json.out.find(R"j("debug_levels":["Alpha part: 0/4 (plain)","Beta part:  2/4 (extra)"])j"),
      std::string::npos);
  EXPECT_NE(json.out.find(R"("sound_capture_devices":[]})"), std::string::npos);
  EXPECT_TRUE(LeftInTemp().empty());

  // Text and summary start with the computer's name.
  const ProgramOutput text = Check(L"");
  EXPECT_EQ(text.exit_code, 0) << text.err;
  EXPECT_EQ(text.out.rfind("computer: " + Member(json.out, "computer") + "\nresult: ok\n", 0), 0u)
      << text.out;
  const ProgramOutput summary = Check(L"--summary");
  EXPECT_EQ(summary.exit_code, 0);
  EXPECT_NE(summary.out.find("\ndirectx: Build 99.1\n"), std::string::npos) << summary.out;
  EXPECT_TRUE(LeftInTemp().empty());
  // The tool ran as the window runs it, each time with a report of a name
  // of its own.
  const std::vector<std::string> log = ToolLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].rfind(Narrow(SystemToolPath()) + "|dxdiag.exe /t " + Narrow(temp_dir_), 0), 0u)
      << log[0];
  EXPECT_NE(log[0], log[1]);
}

TEST_F(CheckCommandTest, EachWayOfGivingNoResultHasItsReason) {
  const std::wstring child_log = Root() + L"child.log";
  const struct {
    const char* name;
    const wchar_t* mode;
    const char* fixture;
    const wchar_t* options;
    bool tool_missing;
    std::string reason;
    std::string detail;  // the call on standard error, when one failed
  } cases[] = {
      {"the tool cannot start", stand_in::kWrite, "sample-report.txt", L"--json", true,
       "the diagnostic tool could not start: file not found", " (CreateProcessW, error 2)"},
      {"the tool hangs", stand_in::kHang, nullptr, L"--json --timeout 2", false,
       "the diagnostic tool did not finish in 2 s", ""},
      {"the tool writes no report", stand_in::kNoWrite, nullptr, L"--json", false,
       "the diagnostic tool wrote no report", ""},
      {"the report has no version line", stand_in::kWrite, "no-version.txt", L"--json", false,
       "the report has no version line", ""},
      {"the report holds no text", stand_in::kWrite, "empty.txt", L"--json", false,
       "the report holds no text", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetTool(c.mode, c.fixture);
    DeleteFileW(child_log.c_str());
    // A child of the tool's own, which must end with it.
    ApplyToThisProcess({{stand_in::kChildLog, c.tool_missing ? L"" : child_log}});
    const std::wstring tool = SystemToolPath();
    const std::wstring aside = tool + L".aside";
    if (c.tool_missing) {
      ASSERT_TRUE(MoveFileW(tool.c_str(), aside.c_str()));
    }
    const ProgramOutput run = Check(c.options);
    if (c.tool_missing) MoveFileW(aside.c_str(), tool.c_str());

    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(Member(run.out, "result"), "error") << run.out;
    EXPECT_EQ(Member(run.out, "reason"), c.reason);
    EXPECT_EQ(Member(run.out, "version"), "");
    EXPECT_NE(run.out.find(R"("debug_levels":[],)"), std::string::npos);
    EXPECT_EQ(run.err,
              "report-dump: " + Member(run.out, "computer") + ": " + c.reason + c.detail + "\n");
    EXPECT_TRUE(LeftInTemp().empty());
    // Neither the tool nor its child outlives the check.
    EXPECT_TRUE(WaitForNoProcessNamed(L"dxdiag.exe", 10000));
  }
}

TEST_F(CheckCommandTest, KeepReportCopiesTheReportOrSaysWhyNot) {
  const std::wstring kept = Root() + L"kept.txt";
  const ProgramOutput keeping = Check(L"--json --keep-report \"" + kept + L"\"");
  EXPECT_EQ(keeping.exit_code, 0) << keeping.err;
  EXPECT_EQ(ReadWholeFile(kept), ReadWholeFile(FixturePath("sample-report.txt")));
  EXPECT_TRUE(LeftInTemp().empty());

  // Wine, run as root, writes into read-only folders: a folder that is not
  // there stands for one that cannot be written.
  const std::wstring nowhere = Root() + L"no-such-folder\\kept.txt";
  const ProgramOutput failing = Check(L"--json --keep-report \"" + nowhere + L"\"");
  EXPECT_EQ(failing.exit_code, 1);
  EXPECT_EQ(Member(failing.out, "result"), "ok") << "the reading is printed all the same";
  EXPECT_EQ(failing.err,
            "report-dump: " + Narrow(nowhere) +
                ": the report could not be kept: path not found (CopyFileW, error 3)\n");
  EXPECT_TRUE(LeftInTemp().empty());
}

// Wine's own diagnostic tool, once: its report reads, with Wine's version
// line as it stands. The test prefix prefers the stand-in that lies in the
// system directory; for this test, Wine's built-in tool is preferred.
TEST_F(CheckCommandTest, WinesOwnToolGivesWinesVersion) {
  if (!UnderWine()) GTEST_SKIP() << "Wine's own tool is there under Wine only";
  const RegistryOverride builtin(HKEY_CURRENT_USER, L"Software\\Wine\\DllOverrides", L"dxdiag.exe",
                                 std::wstring(L"builtin"));
  ASSERT_TRUE(builtin.ok());
  const ProgramOutput run = Check(L"--json");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(Member(run.out, "result"), "ok");
  EXPECT_NE(Member(run.out, "version").find("DirectX 9.0c"), std::string::npos) << run.out;
  EXPECT_TRUE(LeftInTemp().empty());
  EXPECT_TRUE(ToolLog().empty()) << "the stand-in ran instead of Wine's own tool";
}

}  // namespace
}  // namespace quelmora::test
