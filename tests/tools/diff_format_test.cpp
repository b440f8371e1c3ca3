// report-dump --diff: its lines, its JSON, and its exit status as diff has
// it.
#include "tools/diff_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/tools_test_support.h"

namespace quelmora {
namespace {

std::string Text(const std::vector<ReportChange>& changes) {
  std::string out;
  WriteDiffText(changes, [&](std::string_view text) { out += text; });
  return out;
}

const std::vector<ReportChange> kChanges = {
    {DiffPart::kVersion, ChangeKind::kChanged, u"", u"", u"DirectX 11", u"DirectX 12"},
    {DiffPart::kSystem, ChangeKind::kAdded, u"", u"Miracast", u"", u"Available"},
    {DiffPart::kNotes, ChangeKind::kRemoved, u"", u"Sound Tab 2", u"No problems found.", u""},
    {DiffPart::kDisplayDevices, ChangeKind::kChanged, u"Card A", u"Driver Version", u"1.0", u"2.0"},
    {DiffPart::kSoundDevices, ChangeKind::kRemoved, u"Speakers", u"", u"", u""},
    {DiffPart::kDisplayDevices, ChangeKind::kChanged, u"Card A", u"Deinterlace Caps", u"a\nb", u""},
    {DiffPart::kDirectShowFilters, ChangeKind::kAdded, u"", u"Filter C", u"", u"c.dll,3"},
    {DiffPart::kInputDevices, ChangeKind::kRemoved, u"", u"Attached: 1", u"", u""},
};

TEST(DiffText, OneLinePerChangeReadableWithoutTheFiles) {
  EXPECT_EQ(Text(kChanges),
            "version: DirectX 11 -> DirectX 12\n"
            "system: + Miracast: Available\n"
            "notes: - Sound Tab 2: No problems found.\n"
            "display device \"Card A\": Driver Version: 1.0 -> 2.0\n"
            "sound device \"Speakers\": removed\n"
            "display device \"Card A\": Deinterlace Caps: a b -> (empty)\n"
            "directshow filters: + Filter C: c.dll,3\n"
            "input devices: - Attached: 1\n");
  EXPECT_EQ(Text({}), "no change\n");
}

TEST(DiffJson, OneObjectWithThePathsAndTheChanges) {
  std::string out;
  AppendDiffJson(out, "old.txt", "new.txt", kChanges);
  EXPECT_EQ(
      out,
      R"({"old":"old.txt","new":"new.txt","changes":[)"
      R"({"part":"version","change":"changed","old":"DirectX 11","new":"DirectX 12"},)"
      R"({"part":"system","label":"Miracast","change":"added","new":"Available"},)"
      R"({"part":"notes","label":"Sound Tab 2","change":"removed","old":"No problems found."},)"
      R"({"part":"display_devices","device":"Card A","label":"Driver Version",)"
      R"("change":"changed","old":"1.0","new":"2.0"},)"
      R"({"part":"sound_devices","device":"Speakers","change":"removed"},)"
      R"({"part":"display_devices","device":"Card A","label":"Deinterlace Caps",)"
      R"("change":"changed","old":"a\u000ab","new":""},)"
      R"({"part":"directshow_filters","entry":"Filter C","change":"added","new":"c.dll,3"},)"
      R"({"part":"input_devices","entry":"Attached: 1","change":"removed","old":""}]})"
      "\n");
}

TEST(DiffCommand, ExitStatusAsDiffHasIt) {
  auto fixture = [](const char* name) { return std::string(QUELMORA_FIXTURE_DIR "/") + name; };
  const std::string before = fixture("diff-before-update.txt");
  const std::string after = fixture("diff-after-update.txt");
  const std::string sample = fixture("sample-report.txt");
  const std::string sample_cr = fixture("sample-report-cr.txt");
  const std::string no_version = fixture("no-version.txt");

  const test::Printed same = test::RunReportDump({"--diff", sample, sample_cr});
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out, "no change\n");

  const test::Printed changed = test::RunReportDump({"--diff", before, after});
  EXPECT_EQ(changed.status, 1);
  EXPECT_EQ(changed.out,
            "display device \"Card A\": Driver Version: 31.0.15.3623 -> 32.0.15.9174\n"
            "sound device \"Headset\": added\n"
            "directshow filters: Filter A: a.dll,1.0 -> a.dll,1.1\n");
  EXPECT_EQ(changed.err, "");
  // The time of the report changed too, and shows when all is asked for.
  const test::Printed all = test::RunReportDump({"--diff", "--all", before, after});
  EXPECT_NE(all.out.find("system: Time of this report: 3/1/2026, 09:12:44 -> 3/9/2026, 17:40:02\n"),
            std::string::npos);

  const test::Printed trouble = test::RunReportDump({"--diff", before, no_version});
  EXPECT_EQ(trouble.status, 2);
  EXPECT_EQ(trouble.out, "");
  EXPECT_EQ(trouble.err, "report-dump: " + no_version + ": the report has no version line\n");
  EXPECT_EQ(test::RunReportDump({"--diff", before}).status, 2);
}

}  // namespace
}  // namespace quelmora
