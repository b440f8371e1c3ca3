// The window with the system's own diagnostic tool, on Windows itself:
// whatever version the machine's tool reports shows, and the check leaves
// nothing behind. Under Wine the tool is Wine's (check_command_test.cpp
// reads it once), so this test is skipped there.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/ui/window_test.h"

namespace quelmora::test {
namespace {

// The folder a tool started by a program of this build's bitness comes
// from: the system directory, or on 64-bit Windows for a 32-bit program the
// one the system redirects it to.
bool InASystemDirectory(const std::wstring& image) {
  const std::wstring folder = image.substr(0, image.find_last_of(L'\\'));
  wchar_t dir[MAX_PATH] = L"";
  if (GetSystemDirectoryW(dir, MAX_PATH) && _wcsicmp(folder.c_str(), dir) == 0) return true;
  return GetSystemWow64DirectoryW(dir, MAX_PATH) && _wcsicmp(folder.c_str(), dir) == 0;
}

class RealToolWindowTest : public WindowTest {};

TEST_F(RealToolWindowTest, TheSystemsOwnToolsVersionShows) {
  if (UnderWine()) {
    GTEST_SKIP() << "the real diagnostic tool is on Windows only; under Wine the tool is Wine's";
  }
  wchar_t system_dir[MAX_PATH] = L"";
  GetSystemDirectoryW(system_dir, MAX_PATH);
  if (!PathExists(std::wstring(system_dir) + L"\\dxdiag.exe")) {
    GTEST_SKIP() << "this Windows has no diagnostic tool in " << Narrow(system_dir);
  }
  // The system's own tool, not the stand-in the test build would start.
  extra_environment_ = {{stand_in::kToolInPlace, L""}};
  ASSERT_NO_FATAL_FAILURE(Start(stand_in::kWrite));
  ASSERT_NO_FATAL_FAILURE(WaitForToolRunning());
  const std::vector<HANDLE> tools = run_.Tools();
  ASSERT_EQ(tools.size(), 1u);
  wchar_t image[MAX_PATH] = L"";
  DWORD length = MAX_PATH;
  ASSERT_TRUE(QueryFullProcessImageNameW(tools[0], 0, image, &length)) << GetLastError();
  EXPECT_TRUE(InASystemDirectory(image)) << Narrow(image);

  // The real tool takes its time: seconds to a minute or two.
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::wstring status = Status();
        return !status.empty() && !ProgressVisible() && !IsCheckingStatus(status);
      },
      150000))
      << "the check did not end; status " << Narrow(Status());
  const std::wstring version = Status();
  std::printf("the system's tool reports \"%s\"\n", Narrow(version).c_str());
  EXPECT_NE(version, L"Error!");
  EXPECT_TRUE(run_.ToolsEnded());
  EXPECT_TRUE(ToolLog().empty()) << "the stand-in ran";
  EXPECT_TRUE(FilesIn(temp_dir_).empty()) << "the report was left behind";
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectCleanExit());
}

}  // namespace
}  // namespace quelmora::test
