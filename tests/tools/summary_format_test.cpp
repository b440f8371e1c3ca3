// report-dump --summary: the few lines a person reads first, every missing
// fact left out.
#include "tools/failure_words.h"
#include "tools/summary_format.h"

#include <gtest/gtest.h>

#include <string>

#include "report/load_report.h"

namespace quelmora {
namespace {

constexpr const char* kSystemPart =
    "------------------\n"
    "System Information\n"
    "------------------\n"
    "   Operating System: Windows 10 Pro 64-bit (10.0, Build 19045)\n"
    "System Manufacturer: Maker\n"
    "       System Model: Model 7\n"
    "          Processor: CPU @ 3.60GHz (16 CPUs), ~3.6GHz\n"
    "             Memory: 32768MB RAM\n"
    "    DirectX Version: DirectX 12\n"
    "\n";
constexpr const char* kVersionLine = "DirectX Version: DirectX 12\n";
constexpr const char* kDevices =
    "---------------\n"
    "Display Devices\n"
    "---------------\n"
    "        Card name: Card A\n"
    "   Driver Version: 31.0.101.2134\n"
    " Driver Date/Size: 20.11.2024 7:00:00, 1790616 bytes\n"
    "     Current Mode: 1920 x 1080 (32 bit) (59Hz)\n"
    "\n"
    "        Card name: Card B\n"
    "\n"
    "-------------\n"
    "Sound Devices\n"
    "-------------\n"
    "    Description: SAMSUNG\n"
    "        (HD Audio)\n"
    " Driver Version: 6.0.1.8186 (English)\n"
    "\n"
    "    Description: \n"
    " Driver Version: \n";
constexpr const char* kNotesFine =
    "------------\n"
    "DxDiag Notes\n"
    "------------\n"
    "  Display Tab 1: No problems found.\n"
    "      Input Tab: No problems found.\n";
constexpr const char* kNotesWithAProblem =
    "------------\n"
    "DxDiag Notes\n"
    "------------\n"
    "  Display Tab 1: No problems found.\n"
    "    Sound Tab 1: No sound card was found.\n"
    "      Input Tab: No problems found.\n";

// What these hand-made reports, which name no DxDiag version, are: not
// known to be whole.

std::string Summary(const std::string& bytes, LoadError error = {}) {
  const Reading result = InterpretReportBytes(bytes);
  std::string out;
  WriteSummary(result, result.ok() ? "" : FailureReason(ReportError(error, result)),
               [&](std::string_view text) { out += text; });
  return out;
}

TEST(Summary, AWholeReportInAFewLines) {
  EXPECT_EQ(Summary(std::string(kSystemPart) + kNotesFine + kDevices),
            std::string(test::kMayBeCutWithoutDxDiag) +
                "windows: Windows 10 Pro 64-bit (10.0, Build 19045)\n"
                "machine: Maker Model 7\n"
                "processor: CPU @ 3.60GHz (16 CPUs), ~3.6GHz\n"
                "memory: 32768MB RAM\n"
                "directx: DirectX 12\n"
                "display: Card A; driver 31.0.101.2134, 2024-11-20; 1920 x 1080 (32 bit) (59Hz)\n"
                "display: Card B\n"
                "sound: SAMSUNG (HD Audio); driver 6.0.1.8186 (English)\n"
                "notes: no problems found\n");
}

TEST(Summary, WhatTheReportLacksIsLeftOutOrSaid) {
  const struct {
    const char* name;
    std::string bytes;
    LoadError error;
    std::string summary;
  } cases[] = {
      {"notes that name a problem",
       std::string(kSystemPart) + kNotesWithAProblem + kDevices,
       {},
       std::string(test::kMayBeCutWithoutDxDiag) +
           "finding: warning tool-found-problems: The DirectX Diagnostic Tool noted on its "
           "Sound Tab 1: No sound card was found.\n"
           "windows: Windows 10 Pro 64-bit (10.0, Build 19045)\n"
           "machine: Maker Model 7\n"
           "processor: CPU @ 3.60GHz (16 CPUs), ~3.6GHz\n"
           "memory: 32768MB RAM\n"
           "directx: DirectX 12\n"
           "display: Card A; driver 31.0.101.2134, 2024-11-20; 1920 x 1080 (32 bit) (59Hz)\n"
           "display: Card B\n"
           "sound: SAMSUNG (HD Audio); driver 6.0.1.8186 (English)\n"
           "note: Sound Tab 1: No sound card was found.\n"},
      {"no System Information",
       std::string(kVersionLine) + kDevices,
       {},
       "partial: this looks like part of a report: it has no System Information\n"
       "directx: DirectX 12\n"
       "display: Card A; driver 31.0.101.2134, 2024-11-20; 1920 x 1080 (32 bit) (59Hz)\n"
       "display: Card B\n"
       "sound: SAMSUNG (HD Audio); driver 6.0.1.8186 (English)\n"},
      {"no device section",
       std::string(kSystemPart) + kNotesFine,
       {},
       "partial: this looks like part of a report: it has no device section\n"
       "windows: Windows 10 Pro 64-bit (10.0, Build 19045)\n"
       "machine: Maker Model 7\n"
       "processor: CPU @ 3.60GHz (16 CPUs), ~3.6GHz\n"
       "memory: 32768MB RAM\n"
       "directx: DirectX 12\n"
       "notes: no problems found\n"},
      {"a pasted fragment",
       std::string("   Memory: 1 MB\n") + kVersionLine,
       {},
       "partial: this looks like part of a report: it has no System Information and no device "
       "section\n"
       "directx: DirectX 12\n"},
      {"no version line",
       std::string(kNotesFine) + kDevices,
       {},
       "error: the report has no version line\n"
       "partial: this looks like part of a report: it has no System Information\n"
       "display: Card A; driver 31.0.101.2134, 2024-11-20; 1920 x 1080 (32 bit) (59Hz)\n"
       "display: Card B\n"
       "sound: SAMSUNG (HD Audio); driver 6.0.1.8186 (English)\n"
       "notes: no problems found\n"},
      {"a missing file", "", {LoadFailure::kMissing}, "error: the file is missing\n"},
      {"an empty file", "", {LoadFailure::kNoText}, "error: the file holds no text\n"},
      {"a picture",
       "\x89PNG\r\n\x1A\n",
       {},
       "error: the file is not a report: it looks like an image (PNG)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Summary(c.bytes, c.error), c.summary);
  }
}

// The findings open the summary, one line each, the most severe first,
// after what the verdict says of the reading itself.
TEST(Summary, OpensWithTheFindingsAfterTheVerdict) {
  EXPECT_EQ(Summary(std::string(kVersionLine) +
                    "---------------\nDisplay Devices\n---------------\n"
                    "  Card name: Microsoft Basic Display Adapter\n  WHQL Logo'd: No\n"),
            "partial: this looks like part of a report: it has no System Information\n"
            "finding: problem no-display-driver: Microsoft Basic Display Adapter: Windows' own "
            "basic driver runs it instead of its maker's, so games and 3D programs cannot use "
            "the graphics card; install the graphics driver from the maker of the card or of the "
            "computer.\n"
            "finding: note unsigned-driver: The driver of Microsoft Basic Display Adapter is not "
            "signed by Microsoft (WHQL Logo'd: No); should the device misbehave, install a signed "
            "driver from its maker.\n"
            "directx: DirectX 12\n"
            "display: Microsoft Basic Display Adapter\n");
}

// What a desk asks next: when, the microphones, what the card can do, the
// controllers, the disks and what crashed.
TEST(Summary, TheReportsDateDisksCrashesAndControllers) {
  const std::string report =
      "------------------\nSystem Information\n------------------\n"
      "Time of this report: 9/24/2024, 07:59:11\n"
      "    DirectX Version: DirectX 12\n\n"
      "---------------\nDisplay Devices\n---------------\n"
      "       Card name: Card A\n"
      "  Feature Levels: 12_2,12_1,11_0\n"
      "    Driver Model: WDDM 3.1\n\n"
      "---------------------\nSound Capture Devices\n---------------------\n"
      "    Description: Microphone (USB)\n Driver Version: 10.0.1\n\n"
      "-------------------\nDirectInput Devices\n-------------------\n"
      "      Device Name: Mouse\nVendor/Product ID: n/a\n\n"
      "      Device Name: Pad\nVendor/Product ID: 0x045E, 0x028E\n\n"
      "      Device Name: Pad\nVendor/Product ID: 0x045E, 0x028E\n\n"
      "------------------------\nDisk & DVD/CD-ROM Drives\n------------------------\n"
      "      Drive: C:\n Free Space: 205.9 GB\nTotal Space: 457.0 GB\n\n"
      "      Drive: D:\n      Model: DVD\n\n"
      "-----------\nDiagnostics\n-----------\n"
      "+++ WER0 +++:\nbucket, type 4\nEvent Name: APPCRASH\nP1: Game.exe\nP4: a.dll\n"
      "P7: c0000005\n"
      "+++ WER1 +++:\nbucket, type 4\nEvent Name: APPCRASH\nP1: Game.exe\nP4: a.dll\n"
      "P7: c0000005\n"
      "+++ WER2 +++:\nbucket, type 5\nEvent Name: LiveKernelEvent\nP1: 141\n"
      "+++ WER3 +++:\nbucket, type 0\nEvent Name: StoreAgentScanForUpdatesFailure0\n"
      "+++ WER9 +++:\nNo Data\n";
  EXPECT_EQ(Summary(report),
            std::string(test::kMayBeCutWithoutDxDiag) +
                "finding: problem gpu-reset: The display driver stopped responding and Windows "
                "reset it once (LiveKernelEvent 141); update the graphics driver, and should it "
                "go on, have the card's cooling and power supply checked.\n"
                "report: 2024-09-24 07:59\n"
                "directx: DirectX 12\n"
                "display: Card A; WDDM 3.1, feature levels up to 12_2\n"
                "microphone: Microphone (USB); driver 10.0.1\n"
                "controllers: Pad \xC3\x97"
                "2\n"
                "disk: C: 205.9 GB free of 457.0 GB\n"
                "crashes: APPCRASH Game.exe in a.dll (c0000005) \xC3\x97"
                "2; LiveKernelEvent 141 "
                "\xC3\x97"
                "1\n");
}

// The crashes by event and program: hangs and Store apps of different
// programs apart, one program's reports together however their modules
// differ, and a kernel event or a stop error never among "and N more".
TEST(Summary, CrashesByEventAndProgram) {
  auto record = [](int n, const std::string& event, const std::string& p) {
    return "+++ WER" + std::to_string(n) + " +++:\nFault bucket , type 0\nEvent Name: " + event +
           "\n" + p;
  };
  const std::string diagnostics =
      "-----------\nDiagnostics\n-----------\n" + record(0, "AppHangB1", "P1: steam.exe\n") +
      record(1, "AppHangB1", "P1: opera.exe\n") + record(2, "AppHangB1", "P1: steam.exe\n") +
      record(3, "MoAppCrash",
             "P1: Maker.Paint_2.1_x64__8wekyb3d8bbwe\nP5: ui.dll\nP8: c0000005\n") +
      record(4, "MoAppCrash",
             "P1: Maker.Paint_2.2_x64__8wekyb3d8bbwe\nP5: ui.dll\nP8: c0000005\n") +
      record(5, "APPCRASH", "P1: Game.exe\nP4: a.dll\nP7: c0000005\n") +
      record(6, "APPCRASH", "P1: Game.exe\nP4: b.dll\nP7: c0000409\n") +
      record(7, "MoAppHang", "P1: Maker.Notes_1_x64__8wekyb3d8bbwe\n") +
      record(8, "LiveKernelEvent", "P1: 141\n") + record(9, "BlueScreen", "P1: a0\n") +
      record(10, "StoreAgentInstallFailure1", "P1: Update;\n");
  EXPECT_EQ(Summary(std::string(kVersionLine) + diagnostics),
            "partial: this looks like part of a report: it has no System Information and no device "
            "section\n"
            "finding: problem gpu-reset: The display driver stopped responding and Windows reset "
            "it once (LiveKernelEvent 141); update the graphics driver, and should it go on, have "
            "the card's cooling and power supply checked.\n"
            "finding: problem blue-screen: Windows stopped with a blue screen (bug check a0) once; "
            "the memory dump that the error report names tells which driver caused it.\n"
            "directx: DirectX 12\n"
            "crashes: AppHangB1 steam.exe \xC3\x97"
            "2; "
            "MoAppCrash Maker.Paint in ui.dll (c0000005) \xC3\x97"
            "2; "
            "APPCRASH Game.exe \xC3\x97"
            "2; "
            "LiveKernelEvent 141 \xC3\x97"
            "1; BlueScreen a0 \xC3\x97"
            "1; and 2 more\n");
}

}  // namespace
}  // namespace quelmora
