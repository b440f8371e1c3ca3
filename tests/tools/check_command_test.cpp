// report-dump --check run as a script runs it, with the stand-in tool as
// the test prefix's dxdiag.exe (on Windows itself, the one the test build
// is told to start): each outcome, its exit status, its JSON, and a
// temporary folder left as it was found. What only Windows itself shows is
// in check_command_on_windows_test.cpp.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/check/check_test_support.h"
#include "tests/support/registry_override.h"
#include "tests/support/run_program_win.h"
#include "tests/support/under_wine_win.h"
#include "tests/tools/check_command_support_win.h"
#include "tools/output_file_win.h"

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
  EXPECT_NE(json.out.find(R"("sound_capture_devices":[],"video_capture_devices":[],)"
                          R"("directinput_devices":[{)"),
            std::string::npos);
  // The report the tool just wrote, read in the system's code page.
  EXPECT_NE(json.out.find(R"(,"code_page_from":"system"})"), std::string::npos);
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

// --output: the printed line, error or not, also replaces a file, named
// after the computer in a folder; the exit status is the check's own.
TEST_F(CheckCommandTest, OutputGetsWhatIsPrintedAndReplacesTheOldFile) {
  const std::wstring share = Root() + L"share\\";
  ASSERT_TRUE(CreateDirectoryW(share.c_str(), nullptr));
  const std::string computer = Member(Check(L"--json").out, "computer");
  ASSERT_NE(computer, "<none>");
  const std::wstring by_name = Widen(computer) + L".json";
  const struct {
    const char* name;
    const wchar_t* mode;
    const char* fixture;
    const wchar_t* options;
    std::wstring output;   // as given
    std::wstring written;  // the file that must hold the line
    int exit_code;
    std::string result;  // in the line, for --json
  } cases[] = {
      {"into a folder", stand_in::kWrite, "sample-report.txt", L"--json", share, share + by_name, 0,
       "ok"},
      // The same folder named without its backslash; the line of a check
      // without a result replaces the first.
      {"twice, with an error line", stand_in::kWrite, "no-version.txt", L"--json",
       Root() + L"share", share + by_name, 1, "error"},
      {"into a named file, as text", stand_in::kWrite, "sample-report.txt", L"",
       share + L"line.txt", share + L"line.txt", 0, ""},
      {"a hung tool", stand_in::kHang, nullptr, L"--json --timeout 2", share, share + by_name, 1,
       "error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetTool(c.mode, c.fixture);
    const ProgramOutput run = Check(std::wstring(c.options) + L" --output \"" + c.output + L"\"");
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    ASSERT_FALSE(run.out.empty());
    EXPECT_EQ(ReadWholeFile(c.written), run.out);
    if (!c.result.empty()) {
      EXPECT_EQ(Member(run.out, "result"), c.result);
    }
    // Only the check's own reason on standard error, if any.
    EXPECT_EQ(run.err.find("could not be written"), std::string::npos) << run.err;
    EXPECT_TRUE(LeftInTemp().empty());
  }
  EXPECT_EQ(Member(ReadWholeFile(share + by_name), "reason"),
            "the diagnostic tool did not finish in 2 s");
  // Nothing but the two files is left in the folder.
  std::vector<std::wstring> files = FilesIn(share);
  std::sort(files.begin(), files.end());
  std::vector<std::wstring> expected{by_name, L"line.txt"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(files, expected);
}

// A file that cannot be written: the line still goes to standard output,
// the old file stays as it was, nothing new is left, standard error names
// the call that failed, and the exit status is 1.
TEST_F(CheckCommandTest, OutputThatCannotBeWrittenLeavesTheOldFile) {
  const std::string computer = Member(Check(L"--json").out, "computer");
  // A folder that holds a read-only file, and a folder where the computer's
  // file would go, which fails only at the last step, the move.
  const std::wstring kept = Root() + L"kept\\";
  ASSERT_TRUE(CreateDirectoryW(kept.c_str(), nullptr));
  const std::wstring read_only = kept + L"old.json";
  WriteFileBytes(read_only, "the old line\n");
  ASSERT_TRUE(SetFileAttributesW(read_only.c_str(), FILE_ATTRIBUTE_READONLY));
  const std::wstring by_name = Widen(computer) + L".json";
  ASSERT_TRUE(CreateDirectoryW((kept + by_name).c_str(), nullptr));
  const std::wstring missing = Root() + L"no-such-folder\\";
  const struct {
    const char* name;
    std::wstring output;  // as given
    std::string error;    // on standard error
  } cases[] = {
      {"a missing folder", missing + L"line.json",
       Narrow(missing) +
           "line.json: the line could not be written: not a valid folder (GetTempFileNameW, "
           "error 267)"},
      {"a read-only file", read_only,
       Narrow(read_only) + ": the line could not be written: access denied (MoveFileExW, error 5)"},
      {"a folder in the file's place", kept,
       Narrow(kept + by_name) +
           ": the line could not be written: access denied (MoveFileExW, error 5)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramOutput run = Check(L"--json --output \"" + c.output + L"\"");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(Member(run.out, "result"), "ok") << "the line is printed all the same";
    EXPECT_EQ(run.err, "report-dump: " + c.error + "\n");
    EXPECT_TRUE(LeftInTemp().empty());
  }
  EXPECT_FALSE(PathExists(missing));
  EXPECT_EQ(ReadWholeFile(read_only), "the old line\n");
  std::vector<std::wstring> files = FilesIn(kept);
  std::sort(files.begin(), files.end());
  std::vector<std::wstring> expected{by_name, L"old.json"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(files, expected) << "nothing new is left beside them";
}

// The links made from outside (tests/support/MakeLinkTree.cmake): a
// folder link, a junction on Windows, to a folder beside it, and a file
// link to a file in that folder; by its full path, as report-dump names a
// link (on Windows itself a build made elsewhere may name it from the root
// of the current drive, "\\w\\src\\...").
std::wstring LinkTree() {
  std::wstring dir = Widen(QUELMORA_LINK_TREE_DIR);
  std::replace(dir.begin(), dir.end(), L'/', L'\\');
  wchar_t full[MAX_PATH];
  const DWORD length = GetFullPathNameW(dir.c_str(), MAX_PATH, full, nullptr);
  if (length > 0 && length < MAX_PATH) dir.assign(full, length);
  return dir + L"\\";
}

bool IsReparsePoint(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// A link on the way to --output's file, the file's folder, a folder above
// it or the file itself, is refused before anything is written: the line
// still goes to standard output, nothing is made where the link points,
// standard error names the link and the call that showed it, exit 1.
TEST_F(CheckCommandTest, OutputRefusesALinkOnTheWay) {
  const std::wstring tree = LinkTree();
  const std::wstring outside = tree + L"outside\\";
  ASSERT_TRUE(PathExists(outside + L"keep.txt"))
      << "MakeLinkTree.cmake has not run: run this test through CTest";
  const std::string computer = Member(Check(L"--json").out, "computer");
  const std::wstring link = tree + L"tree\\link";
  ASSERT_TRUE(IsReparsePoint(link));
  const std::string link_words =
      ": the line could not be written: the folder is a link: " + Narrow(link) +
      " (GetFileAttributesW: a reparse point)";
  const struct {
    const char* name;
    std::wstring output;  // as given
    std::string error;    // on standard error
  } cases[] = {
      {"a folder that is a link", link + L"\\",
       Narrow(link) + "\\" + computer + ".json" + link_words},
      {"the same, without its backslash", link,
       Narrow(link) + "\\" + computer + ".json" + link_words},
      {"a named file in it", link + L"\\line.json", Narrow(link) + "\\line.json" + link_words},
      {"a file that is a link", tree + L"file-link.txt",
       Narrow(tree) + "file-link.txt: the line could not be written: the file is a link: " +
           Narrow(tree) + "file-link.txt (GetFileAttributesW: a reparse point)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.error.find("the file is a link") != std::string::npos &&
        !IsReparsePoint(tree + L"file-link.txt")) {
      // Wine shows a link to a file as the file (no reparse point), and
      // Windows makes one only with the right to (mklink).
      std::printf("not tried: %s (no file link that this system shows as one)\n", c.name);
      continue;
    }
    const ProgramOutput run = Check(L"--json --output \"" + c.output + L"\"");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(Member(run.out, "result"), "ok") << "the line is printed all the same";
    EXPECT_EQ(run.err, "report-dump: " + c.error + "\n");
    EXPECT_TRUE(LeftInTemp().empty());
  }
  std::vector<std::wstring> files = FilesIn(outside);
  EXPECT_EQ(files, std::vector<std::wstring>{L"keep.txt"}) << "something was made where it points";
  EXPECT_EQ(ReadWholeFile(outside + L"keep.txt"), "keep\n");
}

// An old file that a reader holds open (here without FILE_SHARE_DELETE, so
// that it can be neither replaced nor removed): the move is tried again
// for a few seconds, so that a reader that lets go within them loses no
// line; one that never lets go leaves the old file as it was, nothing new
// beside it, and exit 1 with the move's failure.
TEST_F(CheckCommandTest, OutputWaitsForAReaderOfTheOldFileToLetGo) {
  const std::wstring share = Root() + L"held\\";
  ASSERT_TRUE(CreateDirectoryW(share.c_str(), nullptr));
  const std::wstring file = share + L"line.json";
  const struct {
    const char* name;
    bool released;  // a second after report-dump's new file appears
  } cases[] = {{"released after a second", true}, {"never released", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(file, "the old line\n");
    UniqueFile reader(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(reader);
    std::thread letting_go;
    if (c.released) {
      letting_go = std::thread([&] {
        // report-dump's new file, beside the old one, says that it has
        // come to the move.
        for (int waited = 0; waited < 20000 * TimeScale(); waited += 20) {
          if (FilesIn(share).size() > 1) break;
          Sleep(20);
        }
        Sleep(1000);
        reader.reset();
      });
    }
    const auto started = std::chrono::steady_clock::now();
    const ProgramOutput run = Check(L"--json --output \"" + file + L"\"");
    const auto took = std::chrono::steady_clock::now() - started;
    if (letting_go.joinable()) letting_go.join();
    reader.reset();
    if (c.released) {
      EXPECT_EQ(run.exit_code, 0) << run.err;
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(ReadWholeFile(file), run.out);
    } else {
      EXPECT_EQ(run.exit_code, 1);
      // Windows says a sharing violation; Wine, access denied.
      const std::string head = "report-dump: " + Narrow(file) + ": the line could not be written: ";
      EXPECT_TRUE(run.err == head + "in use by another program (MoveFileExW, error 32)\n" ||
                  run.err == head + "access denied (MoveFileExW, error 5)\n")
          << run.err;
      EXPECT_GE(took, std::chrono::milliseconds(kHeldFileRetryMs)) << "it was not tried again";
      EXPECT_EQ(ReadWholeFile(file), "the old line\n");
    }
    EXPECT_EQ(FilesIn(share), std::vector<std::wstring>{L"line.json"})
        << "something was left beside it";
    EXPECT_TRUE(LeftInTemp().empty());
  }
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
