// The findings: each rule of the table firing on a small report, and not
// firing at its threshold; their order, their sentences; what they are on
// the real reports, written out by hand from the files.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "report/load_report.h"
#include "report/meaning/findings.h"
#include "tests/report/test_support.h"
#include "tools/dump_printer.h"

namespace quelmora {
namespace {

using Listing = std::vector<std::string>;

// Each finding as "key: about".
Listing FoundIn(const Reading& reading) {
  Listing found;
  for (const Finding& finding : reading.findings) {
    found.push_back(std::string(finding.key()) + ": " + std::string(reading.Text(finding.about)));
  }
  return found;
}

Listing FoundIn(const std::string& bytes) {
  return FoundIn(InterpretReportBytes(bytes));
}

std::string System(const std::string& lines) {
  return test::Section("System Information", "DirectX Version: DirectX 12\n" + lines);
}
std::string Displays(const std::string& devices) {
  return test::Section("Display Devices", devices);
}
std::string Diagnostics(const std::string& records) {
  return test::Section("Diagnostics", records);
}
// An error report of an event and its parameters, "P1: x\nP4: y\n".
std::string Record(int number, const std::string& event, const std::string& parameters) {
  return "+++ WER" + std::to_string(number) +
         " +++:\nFault bucket 1, type 4\nEvent Name: " + event + "\n" + parameters;
}

TEST(Findings, EachRuleFiresAndNotAtItsThreshold) {
  const std::string when = "Time of this report: 9/24/2024, 07:59:11\n";
  const std::string crash = "P1: Game.exe\nP4: nvwgf2umx.dll\nP7: c0000005\n";
  const struct {
    const char* name;
    std::string bytes;
    Listing found;
  } cases[] = {
      {"Windows' basic display driver",
       Displays("Card name: Microsoft Basic Display Adapter\nDriver Name: BasicDisplay.sys\n"),
       {"no-display-driver: Microsoft Basic Display Adapter"}},
      {"Windows' basic render driver, in any case",
       Displays("Card name: microsoft basic render driver\n"),
       {"no-display-driver: microsoft basic render driver"}},
      {"no card name and no driver",
       Displays("Card name: \nDriver Name: \nDriver Version: \n"),
       {"no-display-driver: display device 1"}},
      {"no card name but a driver", Displays("Card name: \nDriver Version: 1.0\n"), {}},
      {"a card of its maker", Displays("Card name: Card A\nDriver Name: a.dll\n"), {}},

      {"Direct3D not available",
       Displays("Card name: Card A\nDDraw Status: Enabled\nD3D Status: Not Available\n"),
       {"acceleration-off: Card A"}},
      {"AGP turned off",
       Displays("Card name: Card A\nAGP Status: Disabled\n"),
       {"acceleration-off: Card A"}},
      {"no AGP at all (a PCI Express card on Windows XP)",
       Displays("Card name: Card A\nDDraw Status: Enabled\nAGP Status: Not Available\n"),
       {}},
      {"all enabled",
       Displays("Card name: Card A\nDDraw Status: Enabled\nD3D Status: Enabled\n"
                "AGP Status: Enabled\n"),
       {}},

      {"a display driver reset, 141 and 117",
       Diagnostics(Record(0, "LiveKernelEvent", "P1: 141\n") +
                   Record(1, "LiveKernelEvent", "P1: 117\n")),
       {"gpu-reset: display driver"}},
      {"another kernel event", Diagnostics(Record(0, "LiveKernelEvent", "P1: 144\n")), {}},

      {"a blue screen, by its code",
       Diagnostics(Record(0, "BlueScreen", "P1: a0\n") + Record(1, "BlueScreen", "P1: 18\n") +
                   Record(2, "BlueScreen", "P1: a0\n")),
       {"blue-screen: bug check a0", "blue-screen: bug check 18"}},
      {"a kernel event of a blue screen's code",
       Diagnostics(Record(0, "LiveKernelEvent", "P1: a0\n")),
       {}},

      {"a crash in a file the card's driver lists",
       Displays("Card name: Card A\nDriver Name: C:\\Drivers\\nvldumdx.dll,"
                "C:\\Drivers\\NVWGF2UMX.DLL\n") +
           Diagnostics(Record(0, "APPCRASH", crash) + Record(1, "BEX64", crash)),
       {"crash-in-display-driver: Game.exe"}},
      {"a 32-bit driver's file, listed without .dll",
       Displays("Card name: Card A\nDriver Name: nvd3dumx.dll,nvd3dum\n") +
           Diagnostics(Record(0, "APPCRASH", "P1: Old.exe\nP4: nvd3dum.dll\n")),
       {"crash-in-display-driver: Old.exe"}},
      {"a crash in the system's own file",
       Displays("Card name: Card A\nDriver Name: nvldumdx.dll\n") +
           Diagnostics(Record(0, "APPCRASH", "P1: Game.exe\nP4: ntdll.dll\n")),
       {}},
      {"a hang is no crash",
       Displays("Card name: Card A\nDriver Name: nvwgf2umx.dll\n") +
           Diagnostics(Record(0, "AppHangB1", "P1: Game.exe\nP4: nvwgf2umx.dll\n")),
       {}},

      {"the tool crashed before",
       System("DxDiag Previously: Crashed in DirectShow (stage 2). Re-running DxDiag with "
              "\"dontskip\" ...\n"),
       {"tool-crashed-before: DirectX Diagnostic Tool"}},
      {"the tool ran fine before", System("DxDiag Previously: Not crashed\n"), {}},

      {"the tool's notes name a problem",
       test::Section("DxDiag Notes",
                     "Display Tab 1: No problems found.\n"
                     "  Sound Tab 1: No sound card was found.\n"),
       {"tool-found-problems: Sound Tab 1"}},
      {"the tool found none",
       test::Section("DxDiag Notes", "Display Tab 1: No problems found.\n"),
       {}},

      {"a display driver two years and a day old",
       System(when) +
           Displays("Card name: Card A\nDriver Date/Size: 23.09.2022 0:00:00, 1 bytes\n"),
       {"old-display-driver: Card A"}},
      {"a display driver two years old to the day",
       System(when) +
           Displays("Card name: Card A\nDriver Date/Size: 24.09.2022 0:00:00, 1 bytes\n"),
       {}},
      {"an old driver, but no time of the report",
       Displays("Card name: Card A\nDriver Date/Size: 23.09.2002 0:00:00, 1 bytes\n"),
       {}},
      {"an old driver whose date is not settled",
       System(when) + Displays("Card name: Card A\nDriver Date/Size: 1/2/2002 0:00:00, 1 bytes\n"),
       {}},

      {"less than 10 % free, and not at 10 %",
       test::Section("Disk & DVD/CD-ROM Drives",
                     "Drive: D:\nFree Space: 9.9 GB\nTotal Space: 100.0 GB\n\n"
                     "Drive: E:\nFree Space: 10.0 GB\nTotal Space: 100.0 GB\n"),
       {"disk-nearly-full: D:"}},
      {"less than 5 GB on Windows' drive, and not at 5 GB",
       System("Windows Dir: C:\\WINDOWS\n") +
           test::Section("Disk & DVD/CD-ROM Drives",
                         "Drive: C:\nFree Space: 4.9 GB\nTotal Space: 40.0 GB\n\n"
                         "Drive: D:\nFree Space: 2.8 GB\nTotal Space: 15.4 GB\n"),
       {"disk-nearly-full: C:"}},
      {"5 GB on Windows' drive",
       System("Windows Dir: c:\\windows\n") +
           test::Section("Disk & DVD/CD-ROM Drives",
                         "Drive: C:\nFree Space: 5120.0 MB\nTotal Space: 40.0 GB\n"),
       {}},
      {"a drive without a size",
       test::Section("Disk & DVD/CD-ROM Drives", "Drive: F:\nModel: DVD\n"),
       {}},

      {"feature levels below 11_0",
       Displays("Card name: Old\nFeature Levels: 10_1,10_0,9_3\n\n"
                "Card name: Older\nFeature Levels: 10.1,10.0,9.3\n"),
       {"low-feature-level: Old", "low-feature-level: Older"}},
      {"feature level 11_0, written either way, and a core level",
       Displays("Card name: A\nFeature Levels: 11_0,10_1,1_0_CORE\n\n"
                "Card name: B\nFeature Levels: 11.0,10.1\n"),
       {}},

      {"a program failing three times",
       Diagnostics(Record(0, "APPCRASH", "P1: Game.exe\n") + Record(1, "BEX64", "P1: Game.exe\n") +
                   Record(2, "AppHangB1", "P1: Game.exe\n") +
                   Record(3, "APPCRASH", "P1: Two.exe\n") + Record(4, "APPCRASH", "P1: Two.exe\n")),
       {"repeated-crash: Game.exe"}},

      {"unsigned display and sound drivers",
       Displays("Card name: Card A\nWHQL Logo'd: No\n\nCard name: Card B\nWHQL Logo'd: n/a\n") +
           test::Section("Sound Devices", "Description: Cable\nWHQL Logo'd: No\n"),
       {"unsigned-driver: Card A", "unsigned-driver: Cable"}},
      {"signed", Displays("Card name: Card A\nWHQL Logo'd: Yes\n"), {}},

      {"virtual and remote displays by the report's words",
       System("System Model: Aspire 5\n") +
           Displays("Card name: Parsec Virtual Display Adapter\n\n"
                    "Card name: Microsoft Remote Display Adapter\n\n"
                    "Card name: VirtualBox Graphics Adapter\n\n"
                    "Card name: Mirror\nManufacturer: Virtual Displays Inc.\n\n"
                    "Card name: Screen\nDriver Name: c:\\drivers\\umdf\\s.dll,"
                    "c:\\windows\\system32\\drivers\\WUDFRd.sys\n\n"
                    "Card name: SuperVirtual 9000\n\n"
                    "Card name: Intel(R) UHD Graphics\n"),
       {"virtual-display: Parsec Virtual Display Adapter",
        "virtual-display: Microsoft Remote Display Adapter",
        "virtual-display: VirtualBox Graphics Adapter", "virtual-display: Mirror",
        "virtual-display: Screen"}},
      {"a virtual machine's card",
       System("System Model: Virtual Machine\n") + Displays("Card name: Microsoft Hyper-V Video\n"),
       {"virtual-display: Microsoft Hyper-V Video"}},

      {"integrated and discrete",
       Displays("Card name: iGPU\nHybrid Graphics GPU: Integrated\n\n"
                "Card name: dGPU\nHybrid Graphics GPU: Discrete\n"),
       {"hybrid-graphics: dGPU"}},
      {"integrated alone, and one that says nothing",
       Displays("Card name: iGPU\nHybrid Graphics GPU: Integrated\n\n"
                "Card name: dGPU\nHybrid Graphics GPU: Not Supported\n"),
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FoundIn(c.bytes), c.found);
  }
}

// The sentence a desk pastes: the row's, filled in with the report's words.
TEST(Findings, SaySentencesFilledInWithTheReportsWords) {
  const Reading reading = InterpretReportBytes(
      System("Windows Dir: C:\\WINDOWS\n") +
      Displays("Card name: Intel(R) UHD Graphics\nHybrid Graphics GPU: Integrated\n"
               "Monitor Id: AOC2407\n\n"
               "Card name: NVIDIA GeForce MX330\nHybrid Graphics GPU: Discrete\n\n"
               "Card name: Intel(R) UHD Graphics\nHybrid Graphics GPU: Integrated\n"
               "Monitor Id: AUO61ED\n") +
      test::Section("Disk & DVD/CD-ROM Drives",
                    "Drive: C:\nFree Space: 3.2 GB\nTotal Space: 123.0 GB\n") +
      Diagnostics(Record(0, "LiveKernelEvent", "P1: 141\n") +
                  Record(1, "LiveKernelEvent", "P1: 141\n") +
                  Record(2, "LiveKernelEvent", "P1: 117\n")));
  Listing says;
  for (const Finding& finding : reading.findings) says.emplace_back(reading.Text(finding.says));
  EXPECT_EQ(says,
            (Listing{"The display driver stopped responding and Windows reset it 3 times "
                     "(LiveKernelEvent 141 \xC3\x97"
                     "2, 117 \xC3\x97"
                     "1); update the graphics "
                     "driver, and should it go on, have the card's cooling and power supply "
                     "checked.",
                     "Drive C: has only 3.2 GB of 123.0 GB free; free some space on it, as "
                     "Windows and programs need room to update and run.",
                     "This computer has integrated and discrete graphics: Intel(R) UHD Graphics "
                     "(integrated, drives AOC2407, AUO61ED) and NVIDIA GeForce MX330 (discrete, "
                     "drives no monitor); Windows' graphics settings choose which one runs each "
                     "program."}));
  EXPECT_EQ(FillSentence("{about} crashed {times} in {what}.", "Game.exe", "a.dll", 1),
            "Game.exe crashed once in a.dll.");
}

// The most severe first, whatever the order of the report; a card listed
// once for each of its monitors is one card.
TEST(Findings, MostSevereFirstAndEachSaidOnce) {
  const Reading reading =
      InterpretReportBytes(Displays("Card name: Card A\nWHQL Logo'd: No\nMonitor Id: A\n\n"
                                    "Card name: Card A\nWHQL Logo'd: No\nMonitor Id: B\n\n"
                                    "Card name: Microsoft Basic Display Adapter\n") +
                           test::Section("Disk & DVD/CD-ROM Drives",
                                         "Drive: D:\nFree Space: 1.0 GB\nTotal Space: 100 GB\n"));
  EXPECT_EQ(FoundIn(reading), (Listing{"no-display-driver: Microsoft Basic Display Adapter",
                                       "disk-nearly-full: D:", "unsigned-driver: Card A"}));
  for (size_t i = 1; i < FindingRows().size(); ++i) {
    EXPECT_LE(FindingRows()[i - 1].rule.level, FindingRows()[i].rule.level);
  }
}

// A reading without facts (the text's, the window's) has no findings; the
// summary reads every section the rules read.
TEST(Findings, OnlyWhereTheFactsAreReadAndTheSummaryReadsThem) {
  const std::string bytes = Displays("Card name: Microsoft Basic Display Adapter\n");
  EXPECT_EQ(FoundIn(bytes), Listing{"no-display-driver: Microsoft Basic Display Adapter"});
  ReportReader text_only(CodePageChoice::System(), FactSectionSet::None());
  const std::string path = testing::TempDir() + "findings-basic.txt";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(file);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  EXPECT_TRUE(text_only.Read(test::ToNativePath(path)).findings.empty());
  std::remove(path.c_str());

  const FactSectionSet summary = SectionsShown(DumpFormat::kSummary);
  for (size_t s = 0; s < kFactSectionCount; ++s) {
    const FactSectionId id{static_cast<std::uint8_t>(s)};
    EXPECT_TRUE(!FindingSections().Has(id) || summary.Has(id)) << FactSection(id).key;
  }
}

// Every row of the table is documented, and nothing else is.
TEST(Findings, DocsListEveryRowOfTheTable) {
  const std::string docs =
      test::BytesOf(std::string(QUELMORA_FIXTURE_DIR) + "/../../docs/findings.md");
  ASSERT_FALSE(docs.empty());
  std::set<std::string> documented;
  for (size_t at = docs.find("\n| `"); at != std::string::npos; at = docs.find("\n| `", at + 1)) {
    const size_t end = docs.find('`', at + 4);
    documented.insert(docs.substr(at + 4, end - at - 4));
  }
  std::set<std::string> rows;
  for (const FindingRow& row : FindingRows()) {
    rows.emplace(row.rule.key);
    EXPECT_EQ(FindingRuleKeyed(row.rule.key), &row.rule);
    EXPECT_NE(docs.find("### `" + std::string(row.rule.key) + "`"), std::string::npos)
        << row.rule.key << " has no section of its own";
  }
  EXPECT_EQ(documented, rows);
  EXPECT_EQ(FindingRuleKeyed("no-such-finding"), nullptr);
}

// The real reports, each with what a desk finds reading it by hand.
TEST(Findings, OnTheRealReports) {
  const struct {
    const char* file;
    Listing found;
  } reports[] = {
      {"01-xp-utf8.txt", {}},
      {"02-vista-cp932-ja.txt",
       {"tool-found-problems: Display Tab 1", "old-display-driver: ATI Radeon HD 4800 Series",
        "unsigned-driver: ATI Radeon HD 4800 Series"}},
      {"03-win7-ascii.txt", {}},
      {"04-win7-ascii.txt",
       {"old-display-driver: Radeon X300/X550/X1050 Series (Microsoft Corporation - WDDM)"}},
      {"05-win7-ansi1252-de.txt",
       {"old-display-driver: NVIDIA GeForce GT 240M", "disk-nearly-full: C:"}},
      {"06-win7-ansi1252-es.txt", {"old-display-driver: Intel(R) HD Graphics 3000"}},
      {"07-win7-ansi1252-es.txt", {"old-display-driver: Intel(R) HD Graphics 3000"}},
      {"08-win7-gbk-zh.txt",
       {"no-display-driver: display device 1", "acceleration-off: display device 1"}},
      {"09-win81-ansi1252.txt", {}},
      {"10-win10-ascii.txt", {"repeated-crash: Fallout76.exe"}},
      {"11-win10-ascii.txt", {}},
      {"12-win10-ascii.txt", {"repeated-crash: steam.exe", "repeated-crash: destiny2.exe"}},
      {"13-win10-ascii.txt", {}},
      {"14-win10-ascii-de.txt",
       {"repeated-crash: Corsair.Service.DisplayAdapter", "repeated-crash: DtsApo4Service.exe",
        "unsigned-driver: Speakers (Sonic Studio Virtual Mixer)"}},
      {"15-win10-ascii-da.txt", {}},
      {"16-win10-ansi1252-es.txt",
       {"disk-nearly-full: C:", "repeated-crash: etinit.exe", "repeated-crash: etocfile.exe",
        "repeated-crash: OcButtonService.exe"}},
      {"17-win10-ansi1251-ru.txt", {"disk-nearly-full: C:"}},
      {"18-win10-ansi1251-ru.txt",
       {"tool-found-problems: Sound Tab 7",
        "unsigned-driver: \xD0\x94\xD0\xB8\xD0\xBD\xD0\xB0\xD0\xBC\xD0\xB8\xD0\xBA\xD0\xB8 "
        "(VB-Audio Virtual Cable)"}},
      {"19-win10-ansi1250-cs.txt",
       {"tool-found-problems: Sound Tab 4",
        "disk-nearly-full: C:", "unsigned-driver: Reproduktory (VB-Audio Virtual Cable)"}},
      {"20-win10-ansi1258-vi.txt", {"hybrid-graphics: NVIDIA GeForce GTX 1060"}},
      {"21-win10-ansi1258-vi.txt", {"hybrid-graphics: NVIDIA GeForce GTX 1060"}},
      {"22-win10-gbk-zh.txt", {}},
      {"23-win11-ascii.txt", {}},
      {"24-win11-ascii.txt", {}},
      {"25-win11-utf8.txt", {}},
      {"26-win11-ansi1252-da.txt", {"repeated-crash: FwDetect.exe"}},
      {"27-win11-ansi1252-pt.txt",
       {"gpu-reset: display driver", "old-display-driver: SuperDisplay Virtual Adapter",
        "virtual-display: SuperDisplay Virtual Adapter",
        "hybrid-graphics: NVIDIA GeForce RTX 4060 Laptop GPU"}},
      {"28-win11-ascii-pt.txt",
       {"old-display-driver: SuperDisplay Virtual Adapter",
        "virtual-display: SuperDisplay Virtual Adapter",
        "hybrid-graphics: NVIDIA GeForce RTX 4060 Laptop GPU"}},
      {"29-win11-ansi1252-es.txt",
       {"old-display-driver: Intel(R) UHD Graphics", "repeated-crash: Microsoft.MixedRealityLink",
        "virtual-display: Meta Virtual Monitor", "hybrid-graphics: NVIDIA GeForce MX330"}},
      {"30-win11-ansi1252-fr.txt",
       {"gpu-reset: display driver", "blue-screen: bug check a0",
        "old-display-driver: Intel(R) Iris(R) Xe Graphics",
        "hybrid-graphics: NVIDIA GeForce RTX 3070 Ti Laptop GPU"}},
      {"31-win11-ansi1254-tr.txt",
       {"repeated-crash: Microsoft.XboxGamingOverlay", "hybrid-graphics: NVIDIA GeForce MX550"}},
      {"32-win11-ansi1250-pl.txt", {"disk-nearly-full: C:"}},
      {"33-win11-cp932-ja.txt", {"disk-nearly-full: D:", "repeated-crash: dotnet.exe"}},
      {"34-win11-gbk-zh.txt",
       {"old-display-driver: Parsec Virtual Display Adapter",
        "virtual-display: Parsec Virtual Display Adapter",
        "virtual-display: GameViewer Virtual Display Adapter"}},
      {"35-win11-cp950-zh-tw.txt",
       {"tool-found-problems: Sound Tab 1", "old-display-driver: AMD Radeon(TM) Graphics"}},
      {"36-win11-cp949-ko.txt",
       {"gpu-reset: display driver", "blue-screen: bug check 18",
        "hybrid-graphics: NVIDIA GeForce RTX 4070 Ti SUPER"}},
  };
  if (test::RealReportBytes(reports[0].file).empty()) {
    GTEST_SKIP() << "no real reports at " << QUELMORA_SHARED_REPORTS_DIR;
  }
  for (const auto& report : reports) {
    SCOPED_TRACE(report.file);
    const std::string bytes = test::RealReportBytes(report.file);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(FoundIn(InterpretReportBytes(bytes, CodePageChoice::Auto())), report.found);
  }
}

}  // namespace
}  // namespace quelmora
