// report-dump --diff: its lines, its JSON, and its exit status as diff has
// it.
#include "tools/diff_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/load_report.h"
#include "tests/tools/tools_test_support.h"

namespace quelmora {
namespace {

// Checks how a list of changes between two reports is printed, as text and as JSON, and how the
// command built on it behaves. Most tests build ReportChange records by hand with the helpers
// below and pass them to Text, which joins the pieces WriteDiffText hands to its callback into one
// string. The findings test instead compares two reports made in memory, and the command test runs
// report-dump on fixture files. The default view folds less important changes into counts, while
// all set to true prints them one by one, so several tests check the same changes both ways.
std::string Text(const std::vector<ReportChange>& changes, bool all = false,
                 const DiffNotes& notes = {}) {
  std::string out;
  WriteDiffText(
      changes, all, [&](std::string_view text) { out += text; }, notes);
  return out;
}

constexpr DiffPart kSystem = DiffPart::Facts(FactSectionId::kSystem);
constexpr DiffPart kNotes = DiffPart::Facts(FactSectionId::kNotes);
constexpr DiffPart kDisplays = DiffPart::Facts(FactSectionId::kDisplayDevices);
constexpr DiffPart kSounds = DiffPart::Facts(FactSectionId::kSoundDevices);
constexpr DiffPart kInputs = DiffPart::Facts(FactSectionId::kDirectInputDevices);
// List takes a position, and the expected lines show which list it is: 2 prints as "directshow
// filters", and further down 0 prints as "debug levels" and 3 as "video compressors".
constexpr DiffPart kFilters = DiffPart::List(2);

// Leaves the identity and the counts at their defaults, so WithIdentity, Counted or the test
// itself must set them. An empty device suits parts whose lines name no device, such as system or
// the filter list. The rank decides whether the default view shows the change, and kFirst gives it
// a line of its own in the parts that are not folded.
ReportChange Change(DiffPart part, ChangeKind kind, std::string device, std::string label,
                    std::string old_value, std::string new_value,
                    ChangeRank rank = ChangeRank::kFirst) {
  ReportChange change;
  change.part = part;
  change.kind = kind;
  change.device = std::move(device);
  change.label = std::move(label);
  change.old_value = std::move(old_value);
  change.new_value = std::move(new_value);
  change.rank = rank;
  return change;
}

// Takes a finished change and returns it with an identity. The text line then shows label and
// identity in brackets after the device name, as in "Twin" (Monitor Id DEL41A0), while the JSON
// has the identity in a field of its own and the label only inside its text.
ReportChange WithIdentity(ReportChange change, std::string_view label, std::string identity,
                          bool named_alike = true) {
  change.identity_label = label;
  change.identity = std::move(identity);
  change.named_alike = named_alike;
  return change;
}

// These changes share one device name, so only the identity tells them apart. The counts say how
// many such devices each report has: 12 and 0 print as removed ×12, 0 and 5 as added ×5, and 3 and
// 1 as ×3 -> ×1.
ReportChange Counted(ChangeKind kind, size_t old_count, size_t new_count, std::string id) {
  ReportChange change = WithIdentity(Change(kInputs, kind, "USB Receiver", "", "", ""),
                                     "Vendor/Product ID", std::move(id), false);
  change.old_count = old_count;
  change.new_count = new_count;
  return change;
}

// The order matters twice: the text test expects its lines in this order, and the JSON test picks
// changes by index, so a change put in the middle shifts what that test sees. Add new ones at the
// end, or adjust the indexes.
const std::vector<ReportChange> kChanges = {
    Change(DiffPart::Version(), ChangeKind::kChanged, "", "", "DirectX 11", "DirectX 12"),
    Change(kSystem, ChangeKind::kAdded, "", "Miracast", "", "Available"),
    Change(kNotes, ChangeKind::kRemoved, "", "Sound Tab 2", "No problems found.", ""),
    Change(kDisplays, ChangeKind::kChanged, "Card A", "Driver Version", "1.0", "2.0"),
    Change(kDisplays, ChangeKind::kChanged, "Card A", "Deinterlace Caps", "a\nb", "",
           ChangeRank::kOther),
    Change(kDisplays, ChangeKind::kChanged, "Card A", "DDI Version", "11", "12",
           ChangeRank::kOther),
    WithIdentity(Change(kDisplays, ChangeKind::kMoved, "Card A", "", "Card A", "Card B"),
                 "Monitor Id", "AOC2702", false),
    Change(kDisplays, ChangeKind::kChanged, "Card B", "Current Mode", "Unknown", "1920 x 1080",
           ChangeRank::kAfterMove),
    WithIdentity(Change(kDisplays, ChangeKind::kRemoved, "Twin", "", "", ""), "Monitor Id",
                 "DEL41A0"),
    Change(kSounds, ChangeKind::kRemoved, "Speakers", "", "", ""),
    Counted(ChangeKind::kRemoved, 12, 0, "0x046D, 0xC52B"),
    Counted(ChangeKind::kAdded, 0, 5, "0x046D, 0xC548"),
    Counted(ChangeKind::kCount, 3, 1, "0x046D, 0xC534"),
    Change(kFilters, ChangeKind::kAdded, "", "Filter C", "", "c.dll,3"),
};

// The 14 changes give 12 lines. The two of rank kOther for Card A merge into "and 2 other labels
// changed", and the kAfterMove change of Card B is left out without being counted anywhere.
TEST(DiffText, OneLinePerChangeReadableWithoutTheFiles) {
  // The bytes C3 97 are the multiplication sign in UTF-8. The literal is closed right after them
  // because a hex escape takes in as many hex digits as follow, so a 12 written directly behind
  // would become part of the escape.
  EXPECT_EQ(Text(kChanges),
            "version: DirectX 11 -> DirectX 12\n"
            "system: + Miracast: Available\n"
            "notes: - Sound Tab 2: No problems found.\n"
            "display device \"Card A\": Driver Version: 1.0 -> 2.0\n"
            "display device \"Card A\": and 2 other labels changed (--all shows them)\n"
            "display device \"Card A\" (Monitor Id AOC2702): moved to \"Card B\"\n"
            "display device \"Twin\" (Monitor Id DEL41A0): removed\n"
            "sound device \"Speakers\": removed\n"
            "directinput device \"USB Receiver\" (Vendor/Product ID 0x046D, 0xC52B): "
            "removed \xC3\x97"
            "12\n"
            "directinput device \"USB Receiver\" (Vendor/Product ID 0x046D, 0xC548): "
            "added \xC3\x97"
            "5\n"
            "directinput device \"USB Receiver\" (Vendor/Product ID 0x046D, 0xC534): "
            "\xC3\x97"
            "3 -> \xC3\x97"
            "1\n"
            "directshow filters: + Filter C: c.dll,3\n");
  EXPECT_EQ(Text({}), "no change\n");
}

// --all: every label, those that follow from a move included, and no count.
TEST(DiffText, AllShowsEveryLabel) {
  const std::string all = Text(kChanges, true);
  // A line break inside a value is printed as a space, which keeps a change on one line, and a
  // value that became empty is shown as (empty) instead of as nothing.
  EXPECT_NE(all.find("display device \"Card A\": Deinterlace Caps: a b -> (empty)\n"),
            std::string::npos);
  // This is the kAfterMove change that the default view drops.
  EXPECT_NE(all.find("display device \"Card B\": Current Mode: Unknown -> 1920 x 1080\n"),
            std::string::npos);
  EXPECT_EQ(all.find("other labels"), std::string::npos);
}

// The parts a desk reads in one line: the USB tree's devices counted, the
// new error reports listed, those alike counted; all of them with --all.
TEST(DiffText, SomePartsInOneLine) {
  constexpr DiffPart kUsb = DiffPart::Facts(FactSectionId::kUsbDevices);
  constexpr DiffPart kErrors = DiffPart::Facts(FactSectionId::kErrorReports);
  ReportChange hubs = Change(kUsb, ChangeKind::kAdded, "Hub", "", "", "");
  // One record can stand for several devices alike: this one alone makes the "2 added" of the
  // folded line.
  hubs.new_count = 2;
  // The total of new error reports is a record of its own, with neither device nor label. The
  // summary takes its "3 new" from it, and with all set it prints as a separate line before the
  // reports.
  ReportChange count = Change(kErrors, ChangeKind::kCount, "", "", "", "");
  count.new_count = 3;
  const std::vector<ReportChange> changes = {
      hubs,
      Change(kUsb, ChangeKind::kRemoved, "Receiver", "", "", ""),
      Change(kUsb, ChangeKind::kChanged, "Mouse", "Driver", "a.sys", "b.sys"),
      Change(kUsb, ChangeKind::kChanged, "Mouse", "Location", "1", "2"),
      count,
      Change(kErrors, ChangeKind::kAdded, "", "APPCRASH Game.exe", "", "WER0"),
      Change(kErrors, ChangeKind::kAdded, "", "AppHangB1 Slow.exe", "", "WER1"),
      Change(kErrors, ChangeKind::kAdded, "", "AppHangB1 Slow.exe", "", "WER2"),
  };
  // The Mouse has two changed labels but counts as "1 changed", since devices are counted here and
  // not labels. Error reports alike in their label are grouped, with the larger group first:
  // AppHangB1 ×2 comes before APPCRASH ×1 although APPCRASH was given first.
  EXPECT_EQ(Text(changes),
            "usb devices: 2 added, 1 removed, 1 changed (--all shows them)\n"
            "error reports: 3 new: AppHangB1 Slow.exe \xC3\x97"
            "2; APPCRASH Game.exe \xC3\x97"
            "1\n");
  // With all set nothing is grouped or reordered: the two AppHangB1 reports appear separately with
  // their own values, WER1 and WER2, in the order given.
  EXPECT_EQ(Text(changes, true),
            "usb device \"Hub\": added \xC3\x97"
            "2\n"
            "usb device \"Receiver\": removed\n"
            "usb device \"Mouse\": Driver: a.sys -> b.sys\n"
            "usb device \"Mouse\": Location: 1 -> 2\n"
            "error reports: 3 new\n"
            "error reports: + APPCRASH Game.exe: WER0\n"
            "error reports: + AppHangB1 Slow.exe: WER1\n"
            "error reports: + AppHangB1 Slow.exe: WER2\n");
}

TEST(DiffJson, OneObjectWithThePathsAndEveryChangeAndItsKind) {
  std::string out;
  AppendDiffJson(out, {"old.txt", "", ""}, {"new.txt", "", ""},
                 {kChanges[0], kChanges[1], kChanges[3], kChanges[4], kChanges[6], kChanges[8],
                  kChanges[10], kChanges[12], kChanges[13]});
  EXPECT_EQ(
      out, R"j({"old":"old.txt","new":"new.txt","changes":[)j"
           R"j({"part":"version","change":"changed","old":"DirectX 11","new":"DirectX 12",)j"
           R"j("text":"version: DirectX 11 -> DirectX 12"},)j"
           R"j({"part":"system","label":"Miracast","change":"added","new":"Available",)j"
           R"j("text":"system: + Miracast: Available"},)j"
           R"j({"part":"display_devices","device":"Card A","label":"Driver Version",)j"
           R"j("change":"changed","old":"1.0","new":"2.0",)j"
           R"j("text":"display device \"Card A\": Driver Version: 1.0 -> 2.0"},)j"
           R"j({"part":"display_devices","device":"Card A","label":"Deinterlace Caps",)j"
           R"j("change":"changed","old":"a\u000ab","new":"",)j"
           R"j("text":"display device \"Card A\": Deinterlace Caps: a b -> (empty)"},)j"
           R"j({"part":"display_devices","device":"Card A","identity":"AOC2702","change":"moved",)j"
           R"j("old":"Card A","new":"Card B",)j"
           R"j("text":"display device \"Card A\" (Monitor Id AOC2702): moved to \"Card B\""},)j"
           R"j({"part":"display_devices","device":"Twin","identity":"DEL41A0","change":"removed",)j"
           R"j("text":"display device \"Twin\" (Monitor Id DEL41A0): removed"},)j"
           R"j({"part":"directinput_devices","device":"USB Receiver","identity":"0x046D, 0xC52B",)j"
           R"j("change":"removed","old_count":12,"new_count":0,)j"
           R"j("text":"directinput device \"USB Receiver\" (Vendor/Product ID 0x046D, 0xC52B): )j"
           "removed \xC3\x97"
           R"j(12"},)j"
           R"j({"part":"directinput_devices","device":"USB Receiver","identity":"0x046D, 0xC534",)j"
           R"j("change":"count","old_count":3,"new_count":1,)j"
           R"j("text":"directinput device \"USB Receiver\" (Vendor/Product ID 0x046D, 0xC534): )j"
           "\xC3\x97"
           "3 -> \xC3\x97"
           R"j(1"},)j"
           R"j({"part":"directshow_filters","entry":"Filter C","change":"added","new":"c.dll,3",)j"
           R"j("text":"directshow filters: + Filter C: c.dll,3"}]})j"
           "\n");
}

// The findings new in the second report and those gone from it come
// first; one whose sentence alone changed (a count that grew) is neither.
TEST(DiffFindings, NewAndGoneFirst) {
  // Both reports share this head, so it adds no change of its own to the output.
  const std::string head =
      "DirectX Version: DirectX 12\n"
      "---------------\nDisplay Devices\n---------------\nCard name: Card A\n\n";
  // Only the free space varies: 1.0 GB of 100.0 GB brings the disk-nearly-full warning, and 50.0
  // GB does not. The drive line itself still shows up as an ordinary change after the findings.
  auto drives = [](const char* free) {
    return std::string(
               "------------------------\nDisk & DVD/CD-ROM Drives\n"
               "------------------------\nDrive: D:\nFree Space: ") +
           free + "\nTotal Space: 100.0 GB\n\n";
  };
  // Builds the Diagnostics section with count records that differ only in their WER number. Going
  // from one to two makes an existing finding's count grow, which must not appear as a finding new
  // or gone.
  auto resets = [](int count) {
    std::string records = "-----------\nDiagnostics\n-----------\n";
    for (int i = 0; i < count; ++i) {
      records += "+++ WER" + std::to_string(i) +
                 " +++:\nFault bucket 1, type 5\nEvent Name: LiveKernelEvent\nP1: 141\n";
    }
    return records;
  };
  const Reading old_report = InterpretReportBytes(head + drives("1.0 GB") + resets(1));
  // The blue screen record continues the numbering after WER0 and WER1 and has to follow
  // resets(2), since it belongs to the Diagnostics section opened there.
  const Reading new_report = InterpretReportBytes(
      head + drives("50.0 GB") + resets(2) +
      "+++ WER2 +++:\nFault bucket 2, type 4\nEvent Name: BlueScreen\nP1: a0\n");
  const std::vector<ReportChange> changes = CompareReports(old_report, new_report);
  const std::string text = Text(changes);
  // Cuts the text where the error report lines start, so only the findings and the drive change
  // are compared. The new finding comes before the one that is gone.
  EXPECT_EQ(text.substr(0, text.find("error reports: ")),
            "finding new: problem blue-screen: Windows stopped with a blue screen (bug check a0) "
            "once; the memory dump that the error report names tells which driver caused it.\n"
            "finding gone: warning disk-nearly-full: Drive D: has only 1.0 GB of 100.0 GB free; "
            "free some space on it, as Windows and programs need room to update and run.\n"
            "drive \"D:\": Free Space: 1.0 GB -> 50.0 GB\n");

  std::string json;
  AppendDiffJson(json, {"a.txt", "", ""}, {"b.txt", "", ""}, changes);
  // The search stops partway through the sentence, so later wording can change without failing
  // here. The JSON splits a finding into key, level and about, and its sentence goes in new when
  // added and in old when removed.
  EXPECT_NE(json.find(R"({"part":"findings","key":"blue-screen","level":"problem",)"
                      R"("about":"bug check a0","change":"added","new":"Windows stopped )"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find(R"({"part":"findings","key":"disk-nearly-full","level":"warning",)"
                      R"("about":"D:","change":"removed","old":"Drive D: has only 1.0 GB )"),
            std::string::npos)
      << json;
}

// Status 0 means no change, 1 means changes were found and 2 means the comparison could not be
// made. Notices about a report that may be cut do not affect the status.
TEST(DiffCommand, ExitStatusAsDiffHasIt) {
  // The macro has to expand to a string literal, because it is joined to the slash at compile
  // time.
  auto fixture = [](const char* name) { return std::string(QUELMORA_FIXTURE_DIR "/") + name; };
  const std::string before = fixture("diff-before-update.txt");
  const std::string after = fixture("diff-after-update.txt");
  const std::string sample = fixture("sample-report.txt");
  const std::string sample_cr = fixture("sample-report-cr.txt");
  const std::string no_version = fixture("no-version.txt");

  // Neither names its DxDiag version, which is said, and changes nothing.
  const std::string may_be_cut =
      ": it does not say which DxDiag wrote it, so its last section is not known\n";
  const std::string both_may_be_cut =
      "may be cut: " + before + may_be_cut + "may be cut: " + after + may_be_cut;
  // Comparing a file with itself still gives the notice twice, once for the old side and once for
  // the new, and the status stays 0.
  const test::Printed same = test::RunReportDump({"--diff", before, before});
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out, "may be cut: " + before + may_be_cut + "may be cut: " + before + may_be_cut +
                          "no change\n");
  // The same text with other line ends; both fragments, which is said.
  const test::Printed fragments = test::RunReportDump({"--diff", sample, sample_cr});
  EXPECT_EQ(fragments.status, 0);
  // Searching from the end finds the notice of the second file, so this compares that notice and
  // what follows it, and leaves the text before it unchecked.
  EXPECT_EQ(fragments.out.substr(fragments.out.rfind("partial: ")),
            "partial: " + sample_cr +
                ": this looks like part of a report: it has no System Information and no device "
                "section\nno change\n");

  const test::Printed changed = test::RunReportDump({"--diff", before, after});
  EXPECT_EQ(changed.status, 1);
  EXPECT_EQ(changed.out,
            both_may_be_cut +
                "display device \"Card A\": Driver Version: 31.0.15.3623 -> 32.0.15.9174\n"
                "sound device \"Headset\": added\n"
                "directshow filters: Filter A: a.dll,1.0 -> a.dll,1.1\n");
  // The notices belong to standard output, ahead of the changes, and leave standard error empty.
  EXPECT_EQ(changed.err, "");
  // The time of the report changed too, and shows when all is asked for.
  const test::Printed all = test::RunReportDump({"--diff", "--all", before, after});
  EXPECT_NE(all.out.find("system: Time of this report: 3/1/2026, 09:12:44 -> 3/9/2026, 17:40:02\n"),
            std::string::npos);

  // The first file is readable and would bring its own notice, yet nothing reaches standard output
  // once the second one fails to load. The error names the file at fault.
  const test::Printed trouble = test::RunReportDump({"--diff", before, no_version});
  EXPECT_EQ(trouble.status, 2);
  EXPECT_EQ(trouble.out, "");
  EXPECT_EQ(trouble.err, "report-dump: " + no_version + ": the report has no version line\n");
  // A single path is also trouble, with the same status as an unreadable report.
  EXPECT_EQ(test::RunReportDump({"--diff", before}).status, 2);
}

}  // namespace
}  // namespace quelmora

namespace quelmora {
namespace {

// A list's entries whose fields changed are one line when there are
// several; what was added or removed is shown one by one, and --all shows
// every change.
TEST(DiffText, ListChangesFoldedIntoOneLine) {
  constexpr DiffPart kLevels = DiffPart::List(0);
  constexpr DiffPart kVideo = DiffPart::List(3);
  const ReportChange added = Change(kFilters, ChangeKind::kAdded, "", "Filter C", "", "c.dll,3");
  const ReportChange removed =
      Change(kFilters, ChangeKind::kRemoved, "", "Filter D", "d.dll,1", "");
  // A filter's value is its file, a comma and its version. From a.dll,1 to a.dll,2 only the
  // version differs, which lets the folded line say "versions changed".
  const ReportChange a =
      Change(kFilters, ChangeKind::kChanged, "", "Filter A", "a.dll,1", "a.dll,2");
  const ReportChange b =
      Change(kFilters, ChangeKind::kChanged, "", "Filter B", "b.dll,1", "b.dll,2");
  // Here the file differs and the version stays 1. One such change among the folded ones is enough
  // to make the line say "entries" instead of "versions".
  const ReportChange moved_file =
      Change(kFilters, ChangeKind::kChanged, "", "Filter E", "e.dll,1", "e2.dll,1");
  const ReportChange codec =
      Change(kVideo, ChangeKind::kChanged, "", "Codec", "c.dll,1", "c.dll,2");
  // Debug levels are plain values without a file, so two of them changed also count as "entries".
  const ReportChange level_1 = Change(kLevels, ChangeKind::kChanged, "", "Setting A", "1", "2");
  const ReportChange level_2 = Change(kLevels, ChangeKind::kChanged, "", "Setting B", "1", "2");
  // Folding works within one part and needs at least two changed entries. In the second case a and
  // b become one line, placed after the added and removed filters although a was given first,
  // while the lone codec in another list keeps its own line.
  const struct {
    const char* name;
    std::vector<ReportChange> changes;
    std::string text;
  } cases[] = {
      {"one version change is its own line",
       {added, a},
       "directshow filters: + Filter C: c.dll,3\n"
       "directshow filters: Filter A: a.dll,1 -> a.dll,2\n"},
      {"several, after what was added and removed",
       {a, added, b, removed, codec},
       "directshow filters: + Filter C: c.dll,3\n"
       "directshow filters: - Filter D: d.dll,1\n"
       "directshow filters: 2 versions changed (--all shows them)\n"
       "video compressors: Codec: c.dll,1 -> c.dll,2\n"},
      {"a file changed too",
       {a, moved_file},
       "directshow filters: 2 entries changed (--all shows them)\n"},
      {"debug levels", {level_1, level_2}, "debug levels: 2 entries changed (--all shows them)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Text(c.changes), c.text);
    std::string all;
    // The expected text is built from DiffLine in the order given, so with all set the printer may
    // neither regroup nor reorder. DiffLine returns its line without a line break, which is added
    // here.
    for (const ReportChange& change : c.changes) all += DiffLine(change) + "\n";
    EXPECT_EQ(Text(c.changes, true), all);
  }
}

}  // namespace
}  // namespace quelmora

namespace quelmora {
namespace {

// What the comparison says of itself: two machines first (the printer
// puts it before all), then what was not compared, then the driver times
// a daylight-saving change moved.
TEST(DiffText, NotesBeforeTheChanges) {
  DiffNotes notes;
  // Without a differing machine label the line is empty, so nothing is said about two machines.
  EXPECT_EQ(TwoMachinesLine(notes), "");
  notes.machine_labels = {"Machine name"};
  notes.old_machine = "A401WS6";
  notes.new_machine = "A401WS13";
  EXPECT_EQ(TwoMachinesLine(notes),
            "two machines: A401WS6 and A401WS13 (their Machine name differs)\n");
  // A second label changes the verb from "differs" to "differ", and the names are joined with
  // "and".
  notes.machine_labels = {"Machine name", "Machine Id"};
  EXPECT_EQ(TwoMachinesLine(notes),
            "two machines: A401WS6 and A401WS13 (their Machine name and Machine Id differ)\n");

  notes.new_not_whole =
      "the report ends inside \"Sound Devices\"; the sections after it are missing";
  // This flag picks the wording: true gives "NEW is partial" and false "NEW may be cut", with the
  // reason from new_not_whole in brackets either way.
  notes.new_partial = true;
  notes.not_compared = {"DirectInput Devices", "DirectShow Filters", "Video Compressors"};
  notes.dates_moved_an_hour = 12;
  const std::vector<ReportChange> changes = {
      Change(kSounds, ChangeKind::kChanged, "Speakers", "Driver Version", "1", "2")};
  // The machine labels are still set, yet Text prints no line about two machines, as that text
  // comes from TwoMachinesLine alone. Three missing sections are joined by a comma and "and",
  // followed by "are missing".
  EXPECT_EQ(Text(changes, false, notes),
            "not compared: NEW is partial (the report ends inside \"Sound Devices\"; the sections "
            "after it are missing); its DirectInput Devices, DirectShow Filters and Video "
            "Compressors are missing\n"
            "driver dates: all 12 moved by one hour (a daylight-saving change), not shown\n"
            "sound device \"Speakers\": Driver Version: 1 -> 2\n");
  notes.new_partial = false;
  notes.new_not_whole = "it ends without \"Diagnostics\"";
  notes.not_compared = {"Diagnostics"};
  // Zero removes the line about driver dates altogether.
  notes.dates_moved_an_hour = 0;
  // Notes do not count as changes, so "no change" still follows them. With one missing section the
  // verb becomes "is".
  EXPECT_EQ(Text({}, false, notes),
            "not compared: NEW may be cut (it ends without \"Diagnostics\"); its Diagnostics is "
            "missing\nno change\n");
}

}  // namespace
}  // namespace quelmora
