// Removing a test's folder may touch nothing outside it: not the current
// folder when the path is empty or relative, not a drive, and nothing
// reached through a link (a Wine prefix links its user folders to the Unix
// home).
#include "tests/support/scratch_folders.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/win_text.h"

namespace quelmora::test {
namespace {

TEST(RemoveTree, AcceptsOnlyAFullPathBelowAVolumeRoot) {
  const struct {
    const wchar_t* dir;
    bool removable;
  } cases[] = {
      {L"", false},
      {L"\\", false},
      {L".\\", false},
      {L"temp\\", false},
      {L"C:", false},
      {L"C:\\", false},
      {L"Z:\\", false},
      {L"C:temp\\", false},
      {L"C:\\temp", false},  // no trailing backslash
      {L"C:\\temp\\..\\", false},
      {L"C:\\temp\\.\\", false},
      {L"C:\\temp\\\\", false},
      {L"\\\\server\\share\\", false},
      {L"\\\\server\\", false},
      {L"C:\\temp\\", true},
      {L"Z:\\work\\build\\quelmora-window-12\\", true},
      {L"\\\\server\\share\\dir\\", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.dir));
    EXPECT_EQ(IsRemovableTree(c.dir), c.removable);
  }
}

// A fixture that stopped before naming its folder hands over an empty path.
TEST(RemoveTree, EmptyOrRelativePathLeavesTheCurrentFolderAlone) {
  const std::wstring scratch =
      TempPathFor(L"quelmora-remove-" + std::to_wstring(GetCurrentProcessId()));
  ASSERT_FALSE(scratch.empty());
  ASSERT_TRUE(CreateDirectoryW(scratch.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW((scratch + L"sub").c_str(), nullptr));
  ASSERT_TRUE(WriteWholeFile(scratch + L"keep.txt", "keep"));
  ASSERT_TRUE(WriteWholeFile(scratch + L"sub\\keep.txt", "keep"));
  wchar_t saved[MAX_PATH] = L"";
  ASSERT_NE(GetCurrentDirectoryW(MAX_PATH, saved), 0u);
  ASSERT_TRUE(SetCurrentDirectoryW(scratch.c_str()));

  for (const wchar_t* dir : {L"", L"sub\\", L".\\", L"sub"}) {
    SCOPED_TRACE(Narrow(dir));
    EXPECT_FALSE(RemoveTree(dir));
  }
  SetCurrentDirectoryW(saved);
  EXPECT_TRUE(PathExists(scratch + L"keep.txt"));
  EXPECT_TRUE(PathExists(scratch + L"sub\\keep.txt"));
  EXPECT_TRUE(RemoveTree(scratch));
  EXPECT_FALSE(PathExists(scratch));
}

std::wstring LinkTreeDir() {
  std::wstring dir = Widen(QUELMORA_LINK_TREE_DIR);
  std::replace(dir.begin(), dir.end(), L'/', L'\\');
  return dir + L"\\";
}

TEST(RemoveTree, NeverEntersALinkedFolder) {
  const std::wstring base = LinkTreeDir();
  ASSERT_TRUE(PathExists(base + L"outside\\keep.txt"))
      << "make-link-tree.sh has not run: run this test through CTest";
  ASSERT_TRUE(PathExists(base + L"tree\\link\\keep.txt")) << "the link does not lead outside";

  // The link stays, so the tree does too, and says so.
  EXPECT_FALSE(RemoveTree(base + L"tree\\"));
  EXPECT_TRUE(PathExists(base + L"outside\\keep.txt"));
  EXPECT_FALSE(PathExists(base + L"tree\\own.txt"));
  EXPECT_FALSE(PathExists(base + L"tree\\sub"));
}

}  // namespace
}  // namespace quelmora::test
