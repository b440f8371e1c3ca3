// What changed between two reports: parts, devices matched by who they
// are, list entries by name, and the labels that change on every run.
#include "report/compare/report_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "report/load_report.h"
#include "tests/report/test_support.h"
#include "tools/diff_format.h"

namespace quelmora {
namespace {

// A small report: its System Information, one display device, one sound
// device and a list of filters, each part replaceable.
struct Parts {
  // Report writes this as the "DirectX Version" line right after `system`, so a change here gives
  // two lines in a listing: one of the part "version" and one of that label under "system".
  std::string version = "DirectX 12";
  // Report puts the next label or a blank line straight after a part's text, so a replacement has
  // to end with a line feed too. Without it, "DirectX Version: " would run on in the last line of
  // `system`.
  std::string system = "Operating System: Windows 10\nTime of this report: 1/1/2026, 10:00:00\n";
  std::string displays = "Card name: Card A\nDriver Version: 1.0\n";
  std::string sounds = "Description: Speakers\nDriver Version: 6.0\n";
  // In an entry the text before the first comma is the name a change is listed under. The values
  // listed are the file and the version, "a.dll,1.0", without the three numbers between.
  std::string filters = "Filter A,0x1,0,1,a.dll,1.0\nFilter B,0x1,0,1,b.dll,2.0\n";
};

// The order of the sections matters to the tests that cut this text short: whatever stands after
// the cut is lost, so a cut among the sound devices takes the filters with it but leaves the
// display devices whole.
std::string Report(const Parts& p) {
  return "-----\nSystem Information\n-----\n" + p.system + "DirectX Version: " + p.version +
         "\n\n-----\nDisplay Devices\n-----\n" + p.displays + "\n-----\nSound Devices\n-----\n" +
         p.sounds + "\n-----\nDirectShow Filters\n-----\n\nDirectShow Filters:\n" + p.filters +
         "\n";
}

// Each change as "part|device|label|kind|old|new", a device's identity
// after its name ("device#identity"), counts as "xN", and a change that
// follows from a monitor's move marked "(after move)".
std::vector<std::string> Listed(const std::vector<ReportChange>& changes) {
  std::vector<std::string> listed;
  for (const ReportChange& c : changes) {
    std::string device = c.device;
    // Without an identity the "#" is left out too, so "Card A" and "Card A#AOC1" are different
    // lines and an expected listing also pins whether a device had an identity.
    if (!c.identity.empty()) device += "#" + c.identity;
    std::string line = std::string(DiffPartKey(c.part)) + "|" + device + "|" + c.label + "|" +
                       std::string(ChangeKindKey(c.kind)) + "|" + c.old_value + "|" + c.new_value;
    // One count above zero is enough to write both, so a device that is new reads "x0|x5" and one
    // that is gone "x12|x0". A change that carries no counts keeps its six fields.
    if (c.old_count != 0 || c.new_count != 0) {
      line += "|x" + std::to_string(c.old_count) + "|x" + std::to_string(c.new_count);
    }
    if (c.rank == ChangeRank::kAfterMove) line += " (after move)";
    listed.push_back(line);
  }
  return listed;
}

// Takes both sides the whole way, from text through the reader to the comparison, so an expected
// listing depends on how the reader splits sections, devices and entries as well as on the
// comparison.
std::vector<std::string> Changes(const Parts& old_parts, const Parts& new_parts, bool all = false) {
  return Listed(CompareReports(InterpretReportBytes(Report(old_parts)),
                               InterpretReportBytes(Report(new_parts)), all));
}

using Listing = std::vector<std::string>;

// Each row changes one thing from a common base, so any further line in a listing is a change that
// was not made. The later blocks of the table's data copy `base` and replace one part.
TEST(CompareReports, EachKindOfChangeInItsPart) {
  const Parts base;
  Parts version = base;
  version.version = "DirectX 12 Ultimate";
  Parts value = base;
  value.system = "Operating System: Windows 11\nTime of this report: 1/1/2026, 10:00:00\n";
  Parts device_added = base;
  // The line feed in front makes the blank line that ends the Speakers; without it the Headset's
  // labels would follow directly on theirs.
  device_added.sounds += "\nDescription: Headset\nDriver Version: 1.1\n";
  Parts twins_old = base;
  // Neither twin has a monitor or an id, so their order is all there is to pair them by: first
  // with first, second with second. In `twins_new` the second goes from driver 1 to 2, which has
  // to give one changed label and no device added or removed.
  twins_old.displays = "Card name: Twin\nDriver Version: 1\n\nCard name: Twin\nDriver Version: 1\n";
  Parts twins_new = base;
  twins_new.displays = "Card name: Twin\nDriver Version: 1\n\nCard name: Twin\nDriver Version: 2\n";
  Parts entries = base;
  entries.filters =
      "Filter A,0x1,0,1,a.dll,1.1\nFilter B,0x1,0,1,b.dll,2.0\nFilter C,0x1,0,1,c.dll,3\n";
  Parts label_gone = base;
  label_gone.displays = "Card name: Card A\n";
  // A filter whose detail line itself starts like a numbered entry.
  Parts numbered_detail = base;
  numbered_detail.filters = "Alpha,0x1,0,1,2. beta.dll,2.0.0.2\nFilter B,0x1,0,1,b.dll,2.0\n";
  Parts numbered_detail_changed = base;
  numbered_detail_changed.filters =
      "Alpha,0x1,0,1,2. beta.dll,2.0.0.3\nFilter B,0x1,0,1,b.dll,2.0\n";
  // A no-break space (0xA0 in the code page read) and a tab among them.
  Parts spaced_old = base;
  spaced_old.filters = "Filter S,0x1,0,1,s.dll,1.0 (beta 2)\n";
  Parts spaced = base;
  spaced.system = "Operating System: Windows\xA0 10\t\nTime of this report: 1/1/2026, 10:00:00\n";
  // The literal is split after the second \xA0 because a hex escape takes every hex digit that
  // follows it: written in one piece, "\xA02" would be a single escape too large for a char.
  spaced.filters =
      "Filter S,0x1,0,1,s.dll,1.0\t(beta\xA0\xA0"
      "2)\n";
  Parts every_run = base;
  every_run.system = "Operating System: Windows 10\nTime of this report: 2/2/2026, 11:00:00\n";

  // The rows hold references to the Parts above, so those have to be complete before the table is
  // built and live as long as the loop runs.
  const struct {
    const char* name;
    const Parts& old_parts;
    const Parts& new_parts;
    Listing changes;
  } cases[] = {
      {"the same report", base, base, {}},
      // The version the window shows, and the label it comes from.
      {"the version",
       base,
       version,
       {"version|||changed|DirectX 12|DirectX 12 Ultimate",
        "system||DirectX Version|changed|DirectX 12|DirectX 12 Ultimate"}},
      {"a value", base, value, {"system||Operating System|changed|Windows 10|Windows 11"}},
      {"a device added", base, device_added, {"sound_devices|Headset||added||"}},
      {"a device removed", device_added, base, {"sound_devices|Headset||removed||"}},
      {"two devices of one name, the second with a new driver",
       twins_old,
       twins_new,
       {"display_devices|Twin|Driver Version|changed|1|2"}},
      {"a list entry whose version changed, and one added",
       base,
       entries,
       {"directshow_filters||Filter A|changed|a.dll,1.0|a.dll,1.1",
        "directshow_filters||Filter C|added||c.dll,3"}},
      {"an entry whose detail line starts like a numbered one",
       numbered_detail,
       numbered_detail_changed,
       {"directshow_filters||Alpha|changed|2. beta.dll,2.0.0.2|2. beta.dll,2.0.0.3"}},
      {"a label gone from a device",
       base,
       label_gone,
       {"display_devices|Card A|Driver Version|removed|1.0|"}},
      {"a label that changes on every run", base, every_run, {}},
      {"values and entries equal but for white space", spaced_old, spaced, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An EXPECT and not an ASSERT, so one row that fails does not hide the rows after it.
    EXPECT_EQ(Changes(c.old_parts, c.new_parts), c.changes);
  }
  // The same pair gave an empty listing in the table. With `all` it gives the one line, which
  // shows that the label was read and compared there and then left out, not missed.
  EXPECT_EQ(Changes(base, every_run, /*all=*/true),
            (Listing{"system||Time of this report|changed|1/1/2026, 10:00:00|2/2/2026, 11:00:00"}));
}

TEST(CompareReports, PartsComeInOrderAndEachInReportOrder) {
  Parts old_parts;
  // The old order is A, B, C and the new one C, D, A. What is changed or added comes in the new
  // report's order, C then D then DirectX Version, and B, which the new report lacks, comes after
  // them as removed. A has moved from first to third place with the same value, and that is no
  // change.
  old_parts.system = "A: 1\nB: 2\nC: 3\n";
  Parts new_parts;
  new_parts.version = "DirectX 11";
  new_parts.system = "C: 30\nD: 4\nA: 1\n";
  new_parts.sounds = "Description: Speakers\nDriver Version: 6.1\n";
  EXPECT_EQ(
      Changes(old_parts, new_parts),
      (Listing{"version|||changed|DirectX 12|DirectX 11", "system||C|changed|3|30",
               "system||D|added||4", "system||DirectX Version|changed|DirectX 12|DirectX 11",
               "system||B|removed|2|", "sound_devices|Speakers|Driver Version|changed|6.0|6.1"}));
}

// Replaces the first occurrence and leaves later ones as they are. The ASSERT needs a function
// that returns void, and it leaves this function alone: the caller goes on with its text
// unchanged, and the failure is recorded.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// A list of lines (the debug levels) is compared a line at a time, each
// known by its text before its first comma; its empty lines are no entries.
TEST(CompareReports, ListsOfLinesByTheirLines) {
  auto report = [](const std::string& levels) {
    return "DirectX Version: 12\nDirectX Debug Levels\n---\n" + levels + "---\n";
  };
  // "Direct3D:    0/4 (retail)" has no comma, so the whole line is its name and another level
  // makes it another entry: one added, one removed. "Setting A,1" has a comma, so the same name
  // with 2 after it is a changed value.
  const std::string before =
      report("Direct3D:    0/4 (retail)\n\nDirectDraw:  0/4 (retail)\nSetting A,1\nGone,x\n");
  const std::string after =
      report("Direct3D:    1/4 (debug)\n\n\nDirectDraw:  0/4 (retail)\nSetting A,2\n");
  // The names are listed with runs of spaces made one, "Direct3D: 1/4 (debug)". Additions and
  // changes come first in the new report's order, then the removals in the old one's.
  EXPECT_EQ(
      Listed(CompareReports(InterpretReportBytes(before), InterpretReportBytes(after))),
      (Listing{"debug_levels||Direct3D: 1/4 (debug)|added||", "debug_levels||Setting A|changed|1|2",
               "debug_levels||Direct3D: 0/4 (retail)|removed||", "debug_levels||Gone|removed|x|"}));
  EXPECT_TRUE(CompareReports(InterpretReportBytes(after), InterpretReportBytes(after)).empty());
}

// Devices known by who they are: a monitor, a hardware id, a vendor and
// product id; by order only when nothing tells them apart.
TEST(CompareReports, DevicesByIdentity) {
  // An empty `monitor` leaves the whole "Monitor Id" line out, which is how a card without a
  // monitor is made here. The blank line at the end separates it from the next card.
  auto card = [](const std::string& name, const std::string& monitor) {
    return "Card name: " + name + "\nCurrent Mode: 1920 x 1080\n" +
           (monitor.empty() ? "" : "Monitor Id: " + monitor + "\n") + "\n";
  };
  // The name is fixed and the mode is free, so that two cards with the same monitor id can still
  // differ in something.
  auto card_in = [](const std::string& monitor, const std::string& mode) {
    return "Card name: Twin\nCurrent Mode: " + mode + "\nMonitor Id: " + monitor + "\n\n";
  };
  Parts two_twins;
  // Paired by order, the new SAM1 would meet the old DEL2 and show a changed Monitor Id, with SAM1
  // removed. Paired by monitor, DEL1 and SAM1 find themselves and DEL2 is the one removed.
  two_twins.displays = card("Twin", "DEL1") + card("Twin", "DEL2") + card("Twin", "SAM1");
  // Two identical cards, each driving a monitor of one model, one of them
  // in portrait.
  Parts alike_monitors;
  // DEL1 appears twice, first at 2560 x 1440 and then at 1080 x 1920, so the monitor id alone does
  // not say which of the two is gone.
  alike_monitors.displays = card_in("DEL1", "2560 x 1440") + card_in("SAM1", "1920 x 1080") +
                            card_in("DEL1", "1080 x 1920") + card_in("AOC1", "1920 x 1080");
  Parts first_card_lost_one;
  // The DEL1 that is left is the portrait one. Pairing it with the first old DEL1 would add a
  // Current Mode change from 2560 x 1440 to 1080 x 1920. Both this case and the next expect the
  // same removal line, so it is the absence of such a change that shows the right one was matched.
  first_card_lost_one.displays = card_in("SAM1", "1920 x 1080") + card_in("DEL1", "1080 x 1920") +
                                 card_in("AOC1", "1920 x 1080");
  Parts second_card_lost_one;
  second_card_lost_one.displays = card_in("DEL1", "2560 x 1440") + card_in("SAM1", "1920 x 1080") +
                                  card_in("AOC1", "1920 x 1080");
  Parts one_unplugged;
  one_unplugged.displays = card("Twin", "DEL1") + card("Twin", "SAM1");
  Parts on_a;
  on_a.displays = card("Card A", "AOC1") + card("Card B", "");
  Parts on_b;
  // The cards pair by name and the monitor's move is said once. The two Monitor Id lines that
  // follow from it are marked as such, and they carry the identity each card has in the new
  // report: none for Card A, AOC1 for Card B.
  on_b.displays = card("Card A", "") + card("Card B", "AOC1");
  Parts registered;
  // The byte 0xAE is the registered sign in the code page read. `unwritten` has a question mark in
  // its place and `dropped` a space, and both have to match this name. The change found in
  // `dropped` is listed under the fuller name, the one with the sign.
  registered.sounds = "Description: Mic (Intel\xAE Smart Sound)\nDriver Version: 1\n";
  Parts unwritten;
  unwritten.sounds = "Description: Mic (Intel? Smart Sound)\nDriver Version: 1\n";
  Parts dropped;
  dropped.sounds = "Description: Mic (Intel  Smart Sound)\nDriver Version: 2\n";
  Parts same_named;
  same_named.sounds =
      "Description: Speakers\nHardware ID: HD\\A\n\nDescription: Speakers\nHardware ID: USB\\B\n";
  Parts one_went;
  // What stays is USB\B, so HD\A is the device removed. Paired by order, the two first Speakers
  // would meet, giving a changed Hardware ID and the wrong device removed.
  one_went.sounds = "Description: Speakers\nHardware ID: USB\\B\n";

  const struct {
    const char* name;
    const Parts& old_parts;
    const Parts& new_parts;
    Listing changes;
  } cases[] = {
      {"one of two identical cards loses one of its monitors",
       two_twins,
       one_unplugged,
       {"display_devices|Twin#DEL2||removed||"}},
      {"the first of two identical cards loses a monitor alike on both",
       alike_monitors,
       first_card_lost_one,
       {"display_devices|Twin#DEL1||removed||"}},
      {"the second of them",
       alike_monitors,
       second_card_lost_one,
       {"display_devices|Twin#DEL1||removed||"}},
      {"a monitor moves from one card to another",
       on_a,
       on_b,
       {"display_devices|Card A#AOC1||moved|Card A|Card B",
        "display_devices|Card A|Monitor Id|removed|AOC1| (after move)",
        "display_devices|Card B#AOC1|Monitor Id|added||AOC1 (after move)"}},
      {"a name one report could not write whole is one device", registered, unwritten, {}},
      {"a name with its sign dropped, and another change",
       registered,
       dropped,
       {"sound_devices|Mic (Intel\u00AE Smart Sound)|Driver Version|changed|1|2"}},
      {"two devices of one name, the second gone",
       same_named,
       one_went,
       {"sound_devices|Speakers#HD\\A||removed||"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Reading old_report = InterpretReportBytes(Report(c.old_parts));
    const Reading new_report = InterpretReportBytes(Report(c.new_parts));
    EXPECT_EQ(Listed(CompareReports(old_report, new_report)), c.changes);
  }
}

// The drives by their letter, the error reports that are new, and no
// label that changes on every run.
TEST(CompareReports, DrivesByLetterAndNewErrorReports) {
  // Builds just the two sections compared here. The drives have no "Total Space" line, so how
  // large a share of the drive a move of free space is cannot be worked out.
  auto report = [](const std::string& drives, const std::string& records) {
    return "DirectX Version: 12\n-----\nDisk & DVD/CD-ROM Drives\n-----\n" + drives +
           "\n-----\nDiagnostics\n-----\n" + records;
  };
  // `n` is the record's place in its report and shifts when newer records come in front, so it
  // cannot tell which error this is. The event name and P1 can.
  auto record = [](int n, const std::string& event, const std::string& p1) {
    return "+++ WER" + std::to_string(n) + " +++:\nbucket, type 1\nEvent Name: " + event +
           "\nP1: " + p1 + "\n";
  };
  // Old.exe is WER0 here and WER1 in `after`, and Slow.exe goes from WER1 to WER2. Both are the
  // same errors as before; New.exe, now at WER0, is the one that is new.
  const std::string before =
      report("Drive: C:\nFree Space: 10.0 GB\n\nDrive: D:\nModel: Old\n",
             record(0, "APPCRASH", "Old.exe") + record(1, "AppHangB1", "Slow.exe"));
  const std::string after =
      report("Drive: D:\nModel: New\n\nDrive: C:\nFree Space: 9.0 GB\n",
             record(0, "APPCRASH", "New.exe") + record(1, "APPCRASH", "Old.exe") +
                 record(2, "AppHangB1", "Slow.exe"));
  // The numbers on the count line are not the totals, which are two records and three. The drop of
  // C: from 10.0 GB to 9.0 GB is absent, since `all` is off.
  EXPECT_EQ(Listed(CompareReports(InterpretReportBytes(before), InterpretReportBytes(after))),
            (Listing{"drives|D:|Model|changed|Old|New", "error_reports|||count|||x0|x1",
                     "error_reports||APPCRASH New.exe|added||WER0"}));
  // With all, the free space that changes on every run too.
  EXPECT_EQ(Listed(CompareReports(InterpretReportBytes(before), InterpretReportBytes(after), true))
                .front(),
            "drives|D:|Model|changed|Old|New");
  // D: comes before C: because the new report lists them so, though the old one has C: first.
  EXPECT_EQ(
      Listed(CompareReports(InterpretReportBytes(before), InterpretReportBytes(after), true))[1],
      "drives|C:|Free Space|changed|10.0 GB|9.0 GB");
}

// DirectInput devices, listed once per interface: counted by name and id.
TEST(CompareReports, InputDevicesAreCountedByNameAndId) {
  // Writes the same block `count` times, as a device with several interfaces is listed. Compared
  // one by one, twelve equal blocks against five would give a line for each that differs.
  auto devices = [](const std::string& name, const std::string& id, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      text += "Device Name: " + name + "\nAttached: 1\nVendor/Product ID: " + id + "\n\n";
    }
    return text;
  };
  // Between the two reports the receiver keeps its name but goes from product id 0xC52B to 0xC548.
  // That makes it another device, twelve gone and five added, and not one whose count fell from 12
  // to 5. The Pad keeps both name and id, so its 2 to 1 is a count, and the Mouse, whose id is
  // "n/a", stays the same.
  const std::string before = "-----\nDirectInput Devices\n-----\n" + devices("Mouse", "n/a", 1) +
                             devices("USB Receiver", "0x046D, 0xC52B", 12) +
                             devices("Pad", "0x045E, 0x028E", 2);
  const std::string after = "-----\nDirectInput Devices\n-----\n" + devices("Mouse", "n/a", 1) +
                            devices("USB Receiver", "0x046D, 0xC548", 5) +
                            devices("Pad", "0x045E, 0x028E", 1);
  const std::string version = "DirectX Version: 12\n";
  EXPECT_EQ(Listed(CompareReports(InterpretReportBytes(version + before),
                                  InterpretReportBytes(version + after))),
            (Listing{"directinput_devices|USB Receiver#0x046D, 0xC548||added|||x0|x5",
                     "directinput_devices|Pad#0x045E, 0x028E||count|||x2|x1",
                     "directinput_devices|USB Receiver#0x046D, 0xC52B||removed|||x12|x0"}));
}

// The pair of one machine's reports hours apart, one of which could not
// write what is not ASCII: the changes a desk needs, on one screen.
TEST(CompareReports, ARealPairFitsOnOneScreen) {
  const std::string old_bytes = test::RealReportBytes("27-win11-ansi1252-pt.txt");
  const std::string new_bytes = test::RealReportBytes("28-win11-ascii-pt.txt");
  if (old_bytes.empty() || new_bytes.empty()) GTEST_SKIP() << "no real reports";
  // The two files are in different encodings, so the code page is chosen for each from its own
  // bytes.
  const std::vector<ReportChange> changes =
      CompareReports(InterpretReportBytes(old_bytes, CodePageChoice::Auto()),
                     InterpretReportBytes(new_bytes, CodePageChoice::Auto()));
  const Listing listed = Listed(changes);
  // A line of the listing that starts and ends so.
  auto has = [&](const std::string& start, const std::string& end) {
    return std::any_of(listed.begin(), listed.end(), [&](const std::string& line) {
      // The size is checked first for two reasons: the start and the end may not overlap in a
      // short line, and `line.size() - end.size()` would wrap round if the line were shorter than
      // the end.
      return line.size() >= start.size() + end.size() && line.rfind(start, 0) == 0 &&
             line.compare(line.size() - end.size(), end.size(), end) == 0;
    });
  };
  EXPECT_TRUE(has("sound_devices|27G2G4 (NVIDIA High Definition Audio)#", "||removed||"));
  EXPECT_TRUE(has("display_devices|Intel(R) UHD Graphics#AUOD7A7|Current Mode",
                  "|changed|Unknown|1920 x 1200 (32 bit) (165Hz)"));
  EXPECT_TRUE(has("directinput_devices|USB Receiver#0x046D, 0xC52B||removed|||x12|x0", ""));
  EXPECT_TRUE(has("directinput_devices|USB Receiver#0x046D, 0xC548||added|||x0|x5", ""));
  // The microphone whose name one report could not write is still there.
  for (const std::string& line : listed) {
    // Two spaces stand where the sign was in the report that could not write it. Had the names not
    // been matched, the device would be listed as added under this spelling.
    EXPECT_EQ(line.find("Grupo de microfones (Tecnologia Intel  Smart Sound"), std::string::npos)
        << line;
  }
  // What report-dump --diff prints by default: a screen's worth.
  std::string text;
  // The text comes in pieces through the callback, so it is gathered whole before its lines are
  // counted.
  WriteDiffText(changes, false, [&](std::string_view part) { text += part; });
  EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 30) << text;
}

// A real report with three things changed shows those three and nothing
// else.
TEST(CompareReports, ARealReportWithThreeChangesShowsThoseThree) {
  const std::string old_bytes = test::RealReportBytes("23-win11-ascii.txt");
  if (old_bytes.empty()) GTEST_SKIP() << "no real reports";
  std::string new_bytes = old_bytes;
  // Changes the first place this version stands, which belongs to the first of the two cards. The
  // new version has as many characters as the old, so nothing else in the report shifts.
  Replace(new_bytes, "Driver Version: 32.0.15.6109", "Driver Version: 32.0.15.9174");
  // Just the build in the brackets changes. The release text after it stays at 22621 in both
  // reports, which is why the expected line has it unchanged on both sides.
  Replace(new_bytes, "Windows 11 Pro 64-bit (10.0, Build 22631)",
          "Windows 11 Pro 64-bit (10.0, Build 26100)");
  Replace(new_bytes, "WMSpeech Decoder DMO,0x00600800,1,1,WMSPDMOD.DLL,10.00.22621.2506",
          "WMSpeech Decoder DMO,0x00600800,1,1,WMSPDMOD.DLL,10.00.22621.3000");
  const Reading old_report = InterpretReportBytes(old_bytes, CodePageChoice::Auto());
  const Reading new_report = InterpretReportBytes(new_bytes, CodePageChoice::Auto());
  const Listing changes = Listed(CompareReports(old_report, new_report));
  // The first of two cards of one name got the new driver: the one that
  // drives monitor MSI3DB5.
  EXPECT_EQ(
      changes,
      (Listing{
          "system||Operating System|changed|Windows 11 Pro 64-bit (10.0, Build 22631) "
          "(22621.ni_release.220506-1250)|Windows 11 Pro 64-bit (10.0, Build 26100) "
          "(22621.ni_release.220506-1250)",
          "display_devices|NVIDIA GeForce RTX 4080#MSI3DB5|Driver Version|changed|32.0.15.6109|"
          "32.0.15.9174",
          "directshow_filters||WMSpeech Decoder DMO|changed|WMSPDMOD.DLL,10.00.22621.2506|"
          "WMSPDMOD.DLL,10.00.22621.3000"}));
}

TEST(CompareReports, EveryRealReportAgainstItselfShowsNoChange) {
  // Used for the message of the skip alone; the files themselves are read by name.
  const std::string dir = QUELMORA_SHARED_REPORTS_DIR;
  int compared = 0;
  for (const char* name : {"01-xp-utf8.txt", "05-win7-ansi1252-de.txt", "13-win10-ascii.txt",
                           "17-win10-ansi1251-ru.txt", "25-win11-utf8.txt",
                           "29-win11-ansi1252-es.txt", "33-win11-cp932-ja.txt"}) {
    const std::string bytes = test::RealReportBytes(name);
    // A missing file is passed over, and the test is skipped only when none of the seven could be
    // read.
    if (bytes.empty()) continue;
    SCOPED_TRACE(name);
    // The bytes are read twice, so the comparison gets two separate readings. With `all` on, even
    // the labels that change on every run must show nothing.
    const Reading a = InterpretReportBytes(bytes, CodePageChoice::Auto());
    const Reading b = InterpretReportBytes(bytes, CodePageChoice::Auto());
    EXPECT_TRUE(CompareReports(a, b, /*all=*/true).empty());
    ++compared;
  }
  if (compared == 0) GTEST_SKIP() << "no real reports at " << dir;
}

}  // namespace
}  // namespace quelmora

namespace quelmora {
namespace {

// A drive's free space shows when it crosses the threshold of
// disk-nearly-full or moves by more than a tenth of the drive, and then
// counts as a change; a smaller move only with all, and never counts.
TEST(CompareReports, FreeSpaceThatMattersIsAChange) {
  // `windows_on_c` writes the line that makes C: the drive Windows is on; without it C: is just
  // another drive. The first literal is made a std::string so that the whole chain joins strings,
  // which two plain literals could not do.
  auto report = [](bool windows_on_c, const std::string& free, const std::string& total) {
    return std::string("-----\nSystem Information\n-----\n") +
           (windows_on_c ? "Windows Dir: C:\\WINDOWS\n" : "") +
           "DirectX Version: 12\n-----\nDisk & DVD/CD-ROM Drives\n-----\nDrive: C:\nFree Space: " +
           free + "\nTotal Space: " + total + "\n";
  };
  // The rows sit close to the limits. Of 100 GB, 50 to 40 moves exactly a tenth and stays hidden,
  // 50 to 39 shows. From 11 to 9 moves 2 GB, but crosses a tenth free. Of 20 GB, 6 to 4 moves
  // exactly a tenth and leaves a fifth free, so the 5 GB limit of Windows' drive is the one rule
  // that can show it. 1200 MB to 1.5 GB is small once both are in one unit.
  const struct {
    const char* name;
    bool windows_on_c;
    const char* old_free;
    const char* new_free;
    const char* total;
    // Whether the line is listed without `all`, and also whether it counts as a change. With `all`
    // it is listed in every row.
    bool shown;
  } cases[] = {
      {"a small move", false, "50.0 GB", "49.0 GB", "100.0 GB", false},
      {"a tenth of the drive exactly", false, "50.0 GB", "40.0 GB", "100.0 GB", false},
      {"more than a tenth of the drive", false, "50.0 GB", "39.0 GB", "100.0 GB", true},
      {"more than a tenth, back up", false, "39.0 GB", "50.0 GB", "100.0 GB", true},
      {"below a tenth free", false, "11.0 GB", "9.0 GB", "100.0 GB", true},
      {"above a tenth free again", false, "9.0 GB", "11.0 GB", "100.0 GB", true},
      {"Windows' drive below 5 GB", true, "6.0 GB", "4.0 GB", "20.0 GB", true},
      {"another drive below 5 GB", false, "6.0 GB", "4.0 GB", "20.0 GB", false},
      {"in MB", false, "1200 MB", "1.5 GB", "10.0 GB", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Reading old_report = InterpretReportBytes(report(c.windows_on_c, c.old_free, c.total));
    const Reading new_report = InterpretReportBytes(report(c.windows_on_c, c.new_free, c.total));
    const std::string line =
        std::string("drives|C:|Free Space|changed|") + c.old_free + "|" + c.new_free;
    // The drive's part; a finding that came or went with it comes first.
    auto drives = [](std::vector<ReportChange> changes) {
      // Works on a copy of the list, so the same lambda serves both comparisons below and leaves
      // the findings out of each.
      std::erase_if(changes, [](const ReportChange& change) {
        return change.part.kind == DiffPart::Kind::kFindings;
      });
      return changes;
    };
    EXPECT_EQ(Listed(drives(CompareReports(old_report, new_report))),
              c.shown ? Listing{line} : Listing{});
    const std::vector<ReportChange> all = drives(CompareReports(old_report, new_report, true));
    EXPECT_EQ(Listed(all), Listing{line});
    // The list holds the drive's line in every row here, so this tells listing apart from
    // counting: a small move is in the list and the diff still counts as having no change.
    EXPECT_EQ(DiffCounts(all), c.shown);
  }
}

// A driver date both reports settle is told as ISO dates; one either
// cannot settle stays the value it is.
TEST(CompareReports, SettledDriverDatesAsIsoDates) {
  auto parts = [](const std::string& date) {
    Parts p;
    p.displays = "Card name: Card A\nDriver Version: 1.0\nDriver Date/Size: " + date +
                 " 00:00:00, 100 bytes\n";
    return p;
  };
  // 25/05/2025 can only be day first, as there is no month 25, while 06/08/2025 can be read either
  // way. In the second row the old date is settled and both ISO dates are still empty: they are
  // given together or not at all.
  const struct {
    const char* name;
    const char* old_date;
    const char* new_date;
    const char* old_iso;
    const char* new_iso;
  } cases[] = {
      {"both settled", "25/05/2025", "13/08/2025", "2025-05-25", "2025-08-13"},
      {"the new one not settled", "25/05/2025", "06/08/2025", "", ""},
      {"neither settled", "05/06/2025", "06/08/2025", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ReportChange> changes =
        CompareReports(InterpretReportBytes(Report(parts(c.old_date))),
                       InterpretReportBytes(Report(parts(c.new_date))));
    // An ASSERT, since the lines below read `changes[0]`.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].label, "Driver Date/Size");
    EXPECT_EQ(changes[0].old_value, std::string(c.old_date) + " 00:00:00, 100 bytes");
    EXPECT_EQ(changes[0].old_date, c.old_iso);
    EXPECT_EQ(changes[0].new_date, c.new_iso);
    const std::string line = DiffLine(changes[0]);
    // What comes before the first ": " says where the change is and is not looked at here. With
    // ISO dates the line has its own wording, without the time and the size; otherwise it has the
    // label and both values as the reports wrote them.
    EXPECT_EQ(line.substr(line.find(": ") + 2),
              *c.old_iso ? std::string("driver date: ") + c.old_iso + " -> " + c.new_iso
                         : std::string("Driver Date/Size: ") + c.old_date +
                               " 00:00:00, 100 bytes -> " + c.new_date + " 00:00:00, 100 bytes");
  }
}

// Every driver time that changed moved by one hour the same way, and
// nothing else in it: a daylight-saving change, said once and no change.
TEST(CompareReports, DriverTimesADaylightSavingChangeMoved) {
  // The two devices write their times differently, one in 24 hours and one with AM, and also use
  // different labels, so an hour's move has to be seen through both forms.
  auto parts = [](const std::string& display_time, const std::string& sound_time) {
    Parts p;
    p.displays = "Card name: Card A\nDriver Version: 1.0\nDriver Date/Size: 7/9/2015 " +
                 display_time + ", 100 bytes\n";
    p.sounds = "Description: Speakers\nDriver Version: 6.0\nDate and Size: 15/07/2019 " +
               sound_time + ", 200 bytes\n";
    return p;
  };
  const struct {
    const char* name;
    // Against 1:00 in the old report, "00:00:00" and "12:00:00 AM" are both midnight, one hour
    // earlier. A time that did not change does not speak against the clock change, but one that
    // moved the other way or by two hours does, and then both are shown as plain changes.
    Parts new_parts;
    size_t moved;  // how many the note counts
    size_t shown;  // how many changes there are by default
  } cases[] = {
      {"all one hour later", parts("02:00:00", "2:00:00 AM"), 2, 0},
      {"all one hour earlier", parts("00:00:00", "12:00:00 AM"), 2, 0},
      {"one later, one earlier", parts("02:00:00", "12:00:00 AM"), 0, 2},
      {"one moved, one not at all", parts("02:00:00", "1:00:00 AM"), 1, 0},
      {"one moved, one two hours", parts("02:00:00", "3:00:00 AM"), 0, 2},
  };
  const Reading old_report = InterpretReportBytes(Report(parts("01:00:00", "1:00:00 AM")));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Reading new_report = InterpretReportBytes(Report(c.new_parts));
    const ReportDiff diff = DiffReports(old_report, new_report);
    EXPECT_EQ(diff.notes.dates_moved_an_hour, c.moved);
    EXPECT_EQ(diff.changes.size(), c.shown);
    const ReportDiff all = DiffReports(old_report, new_report, /*all=*/true);
    // With `all` the moved times are listed too: two in the first row, one in the fourth. Where
    // the note counts none, the changes are the same with and without `all`.
    EXPECT_EQ(all.changes.size(), c.moved + c.shown);
    // The moved times do not count as a change even when `all` lists them.
    EXPECT_EQ(DiffCounts(all.changes), c.shown > 0);
  }
  // Another driver changed too: the moved ones are shown with it.
  Parts updated = parts("02:00:00", "2:00:00 AM");
  // The display's date, time, size and version all change here, while the sound driver still moves
  // by exactly one hour. The first is enough to rule out the clock change as the reason, so the
  // note is zero and the sound driver's time is listed like any other change.
  updated.displays =
      "Card name: Card A\nDriver Version: 2.0\nDriver Date/Size: 8/1/2016 "
      "03:00:00, 900 bytes\n";
  const ReportDiff diff = DiffReports(old_report, InterpretReportBytes(Report(updated)));
  EXPECT_EQ(diff.notes.dates_moved_an_hour, 0u);
  EXPECT_EQ(Listed(diff.changes),
            (Listing{"display_devices|Card A|Driver Version|changed|1.0|2.0",
                     "display_devices|Card A|Driver Date/Size|changed|7/9/2015 01:00:00, 100 "
                     "bytes|8/1/2016 03:00:00, 900 bytes",
                     "sound_devices|Speakers|Date and Size|changed|15/07/2019 1:00:00 AM, 200 "
                     "bytes|15/07/2019 2:00:00 AM, 200 bytes"}));
}

}  // namespace
}  // namespace quelmora

namespace quelmora {
namespace {

// Two machines' reports: the labels that tell a machine that differ, and
// the first one's values; the rest compared as ever.
TEST(CompareReports, TwoMachinesAreSaid) {
  // Keeps the report's time the same on both sides, so the system lines that differ are the ones a
  // row sets.
  auto parts = [](const std::string& system) {
    Parts p;
    p.system = system + "Time of this report: 1/1/2026, 10:00:00\n";
    return p;
  };
  const Parts named = parts("Machine name: A401WS6\nMachine Id: {AAAA}\n");
  const struct {
    const char* name;
    Parts new_parts;
    std::vector<std::string_view> labels;
    // Holds the value of the first label that differs: with both different, the machine names and
    // not the ids. An id that one report lacks says nothing about another machine, so both stay
    // empty, though the missing label is still one change.
    const char* old_machine;
    const char* new_machine;
    size_t changes;  // of System Information
  } cases[] = {
      {"one machine", parts("Machine name: A401WS6\nMachine Id: {AAAA}\n"), {}, "", "", 0},
      {"another name",
       parts("Machine name: A401WS13\nMachine Id: {AAAA}\n"),
       {"Machine name"},
       "A401WS6",
       "A401WS13",
       1},
      {"another id",
       parts("Machine name: A401WS6\nMachine Id: {BBBB}\n"),
       {"Machine Id"},
       "{AAAA}",
       "{BBBB}",
       1},
      {"both",
       parts("Machine name: A401WS13\nMachine Id: {BBBB}\n"),
       {"Machine name", "Machine Id"},
       "A401WS6",
       "A401WS13",
       2},
      {"an id that one report lacks", parts("Machine name: A401WS6\n"), {}, "", "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReportDiff diff =
        DiffReports(InterpretReportBytes(Report(named)), InterpretReportBytes(Report(c.new_parts)));
    EXPECT_EQ(diff.notes.machine_labels, c.labels);
    EXPECT_EQ(diff.notes.old_machine, c.old_machine);
    EXPECT_EQ(diff.notes.new_machine, c.new_machine);
    // The labels that differ are changes of System Information too.
    EXPECT_EQ(diff.changes.size(), c.changes);
  }
}

// A finding of the old report is gone only where the new report has what
// its rule reads: an unsigned sound driver cut off with its device is not.
TEST(CompareReports, AFindingIsGoneOnlyWhereTheNewReportHasWhatItsRuleReads) {
  Parts old_parts;
  old_parts.system =
      "Machine name: PC\nDxDiag Version: 10.00.19041.2075 64bit Unicode\n"
      "Time of this report: 1/1/2026, 10:00:00\n";
  old_parts.sounds =
      "Description: Speakers\nDriver Version: 6.0\n\n"
      "Description: Headset\nDriver Version: 1.0\nWHQL Logo'd: No\n";
  const Reading old_report = InterpretReportBytes(Report(old_parts));
  // The unsigned Headset has to be the one finding; without it there would be nothing that could
  // wrongly be called gone.
  ASSERT_EQ(old_report.findings.size(), 1u);
  const std::string whole = Report(old_parts);
  // Cuts the text right after the Speakers, so the Headset, its unsigned driver and the filters
  // are all missing from the new report.
  const Reading cut = InterpretReportBytes(whole.substr(0, whole.find("\nDescription: Headset")));
  ASSERT_TRUE(cut.verdict.cut);
  // Empty in two respects: the finding is not listed as gone, and the Headset is not listed as
  // removed.
  EXPECT_EQ(Listed(DiffReports(old_report, cut).changes), Listing{});

  Parts signed_parts = old_parts;
  // Here the Headset is present and signed, so the rule has what it reads and finds nothing, and
  // the finding is really gone. It is expected at the head of the listing.
  signed_parts.sounds =
      "Description: Speakers\nDriver Version: 6.0\n\n"
      "Description: Headset\nDriver Version: 1.0\nWHQL Logo'd: Yes\n";
  const Listing changes =
      Listed(DiffReports(old_report, InterpretReportBytes(Report(signed_parts))).changes);
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.front().rfind("findings|", 0), 0u) << changes.front();
}

// A new report cut short: what it lacks is not compared, what it has is.
TEST(CompareReports, ANewReportCutShortIsComparedAsFarAsItGoes) {
  Parts old_parts;
  old_parts.system =
      "Machine name: PC\nDxDiag Version: 10.00.19041.2075 64bit Unicode\n"
      "Time of this report: 1/1/2026, 10:00:00\n";
  old_parts.sounds =
      "Description: Speakers\nDriver Version: 6.0\n\nDescription: Headset\nDriver Version: 1.0\n";
  Parts new_parts = old_parts;
  // The display device stands before every cut below, so its change from 1.0 to 2.0 must be found
  // in each row, however little comes after it.
  new_parts.displays = "Card name: Card A\nDriver Version: 2.0\n";
  const std::string old_text = Report(old_parts);
  const std::string whole = Report(new_parts);
  const struct {
    const char* name;
    std::string cut_before;  // the new report ends right before it
    Listing changes;
    // The sections the new report does not reach at all. A section it stops inside is not named: a
    // cut among the sound devices names the filters alone, and a cut after Filter A names nothing,
    // though Filter B is missing and not listed as removed.
    std::vector<std::string> not_compared;
  } cases[] = {
      {"cut between two devices",
       "\nDescription: Headset",
       {"display_devices|Card A|Driver Version|changed|1.0|2.0"},
       {"DirectShow Filters"}},
      {"cut inside the last device's labels",
       "Driver Version: 1.0\n\n-----\nDirectShow",
       {"display_devices|Card A|Driver Version|changed|1.0|2.0"},
       {"DirectShow Filters"}},
      {"cut inside a list",
       "Filter B,",
       {"display_devices|Card A|Driver Version|changed|1.0|2.0"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // If the text to cut before were not found, the whole report would stay, and the check of
    // `cut` below would stop the test.
    const std::string cut = whole.substr(0, whole.find(c.cut_before));
    const Reading new_report = InterpretReportBytes(cut);
    ASSERT_TRUE(new_report.verdict.cut) << new_report.verdict.partial;
    const ReportDiff diff = DiffReports(InterpretReportBytes(old_text), new_report);
    EXPECT_EQ(Listed(diff.changes), c.changes);
    EXPECT_EQ(diff.notes.not_compared, c.not_compared);
    EXPECT_TRUE(diff.notes.new_partial);
  }
  // A report that goes on past the sound devices, without the second: it
  // was removed.
  Parts removed = new_parts;
  // The filters follow the sound devices here, so that section is known to be complete and a
  // missing Headset is one that was removed.
  removed.sounds = "Description: Speakers\nDriver Version: 6.0\n";
  const ReportDiff diff =
      DiffReports(InterpretReportBytes(old_text), InterpretReportBytes(Report(removed)));
  EXPECT_EQ(Listed(diff.changes), (Listing{"display_devices|Card A|Driver Version|changed|1.0|2.0",
                                           "sound_devices|Headset||removed||"}));
}

}  // namespace
}  // namespace quelmora
