// report-dump --summary: the few lines a person reads first, every missing
// fact left out.
#include "tools/failure_words.h"
#include "tools/summary_format.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "report/load_report.h"
#include "tests/report/test_support.h"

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
// What the summary says of kSystemPart and of kDevices.
const std::string kSystemLines =
    "windows: Windows 10 Pro 64-bit (10.0, Build 19045)\n"
    "machine: Maker Model 7\n"
    "processor: CPU @ 3.60GHz (16 CPUs), ~3.6GHz\n"
    "memory: 32768MB RAM\n"
    "directx: DirectX 12\n";
const std::string kDeviceLines =
    "display: Card A; driver 31.0.101.2134, 2024-11-20; monitor 1920 x 1080 (32 bit) (59Hz)\n"
    "display: Card B\n"
    "sound: SAMSUNG (HD Audio); driver 6.0.1.8186 (English); and 1 more sound device\n";

std::string Summary(const std::string& bytes, LoadError error = {}) {
  const Reading result = InterpretReportBytes(bytes);
  std::string out;
  WriteSummary(result, result.ok() ? "" : FailureReason(ReportError(error, result)),
               [&](std::string_view text) { out += text; });
  return out;
}

// The notes that say no problem are no finding: the summary says there is
// none. A report that names no default sound device has the one it lists
// first named.
TEST(Summary, AWholeReportInAFewLines) {
  EXPECT_EQ(
      Summary(std::string(kSystemPart) + kNotesFine + kDevices),
      std::string(test::kMayBeCutWithoutDxDiag) + "findings: none\n" + kSystemLines + kDeviceLines);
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
           "finding: warning tool-found-problems: The DirectX Diagnostic Tool noted on its Sound "
           "Tab 1: No sound card was found.\n" +
           kSystemLines + kDeviceLines},
      {"no System Information",
       std::string(kVersionLine) + kDevices,
       {},
       "partial: this looks like part of a report: it has no System Information\n"
       "findings: none\n"
       "directx: DirectX 12\n" +
           kDeviceLines},
      {"no device section",
       std::string(kSystemPart) + kNotesFine,
       {},
       "partial: this looks like part of a report: it has no device section\n"
       "findings: none\n" +
           kSystemLines},
      {"a pasted fragment",
       std::string("   Memory: 1 MB\n") + kVersionLine,
       {},
       "partial: this looks like part of a report: it has no System Information and no device "
       "section\n"
       "findings: none\n"
       "directx: DirectX 12\n"},
      {"no version line",
       std::string(kNotesFine) + kDevices,
       {},
       "error: the report has no version line\n"
       "partial: this looks like part of a report: it has no System Information\n" +
           kDeviceLines},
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
// disks, what crashed and the controllers, in that order.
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
                "reset it once (LiveKernelEvent 141); update the graphics driver, and should it go "
                "on, have the card's cooling and power supply checked.\n"
                "report: 2024-09-24 07:59\n"
                "directx: DirectX 12\n"
                "display: Card A; WDDM 3.1, feature levels up to 12_2\n"
                "microphone: Microphone (USB); driver 10.0.1\n"
                "disks: C: 205.9 GB free of 457.0 GB\n"
                "crashes: APPCRASH Game.exe in a.dll (c0000005) \xC3\x97"
                "2; LiveKernelEvent 141 "
                "\xC3\x97"
                "1\n"
                "controllers: Pad\n");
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

// What a card's entry says of the card and of one monitor.
struct CardEntry {
  std::string card = "Card A";
  std::string driver = "32.0.15.6109";
  std::string vendor = "0x10DE";
  std::string hybrid;
  std::string monitor_id;
  std::string monitor_model;
  std::string mode;

  CardEntry& Card(std::string name) { return card = std::move(name), *this; }
  CardEntry& Driver(std::string version) { return driver = std::move(version), *this; }
  CardEntry& Vendor(std::string id) { return vendor = std::move(id), *this; }
  CardEntry& Hybrid(std::string kind) { return hybrid = std::move(kind), *this; }
  CardEntry& MonitorId(std::string id) { return monitor_id = std::move(id), *this; }
  CardEntry& MonitorModel(std::string model) { return monitor_model = std::move(model), *this; }
  CardEntry& Mode(std::string current) { return mode = std::move(current), *this; }
};

std::string DisplayEntry(const CardEntry& e) {
  std::string entry = "        Card name: " + e.card +
                      "\n     Manufacturer: NVIDIA\n        Vendor ID: " + e.vendor +
                      "\n        Device ID: 0x2704\n        SubSys ID: 0x88C81043\n"
                      " Dedicated Memory: 16050 MB\n";
  if (!e.mode.empty()) entry += "     Current Mode: " + e.mode + "\n";
  if (!e.monitor_model.empty()) entry += "    Monitor Model: " + e.monitor_model + "\n";
  if (!e.monitor_id.empty()) entry += "       Monitor Id: " + e.monitor_id + "\n";
  entry += "   Driver Version: " + e.driver + "\n";
  if (!e.hybrid.empty()) entry += "Hybrid Graphics GPU: " + e.hybrid + "\n";
  return entry + "\n";
}

// The display lines of a report with these display devices.
std::string DisplayLines(const std::vector<CardEntry>& entries) {
  std::string body;
  for (const CardEntry& entry : entries) body += DisplayEntry(entry);
  const std::string summary =
      Summary(std::string(kVersionLine) + test::Section("Display Devices", body));
  std::string lines;
  for (size_t at = summary.find("\ndisplay: "); at != std::string::npos;
       at = summary.find("\ndisplay: ", at + 1)) {
    lines += summary.substr(at + 1, summary.find('\n', at + 1) - at);
  }
  return lines;
}

// A card is listed once per monitor it drives: one line of it, with each
// monitor and its mode, those alike counted; entries of another name or
// driver are another card, even where they share the card's ids (a virtual
// display drawn by it).
TEST(Summary, OneLinePerCardWithItsMonitors) {
  const std::string mode_a = "2560 x 1440 (32 bit) (144Hz)";
  const std::string mode_b = "1080 x 1920 (32 bit) (60Hz)";
  const struct {
    const char* name;
    std::vector<CardEntry> entries;
    std::string lines;
  } cases[] = {
      {"one card, three monitors, two alike",
       {CardEntry().Hybrid("Discrete").MonitorId("SAM0F55").Mode(mode_a),
        CardEntry().Hybrid("Discrete").MonitorId("SAM0F55").Mode(mode_a),
        CardEntry().Hybrid("Discrete").MonitorId("MSI3DB5").Mode(mode_b)},
       "display: Card A; discrete, 16050 MB memory; driver 32.0.15.6109; monitors SAM0F55 " +
           mode_a + " \xC3\x97" + "2, MSI3DB5 " + mode_b + "\n"},
      {"two cards of one name with two drivers",
       {CardEntry().MonitorId("SAM0F55").Mode(mode_a),
        CardEntry().Driver("31.0.1").MonitorId("MSI3DB5").Mode(mode_b)},
       "display: Card A; 16050 MB memory; driver 32.0.15.6109; monitor SAM0F55 " + mode_a +
           "\ndisplay: Card A; 16050 MB memory; driver 31.0.1; monitor MSI3DB5 " + mode_b + "\n"},
      {"a virtual display with the card's ids, and a card that drives none",
       {CardEntry().Hybrid("Integrated").MonitorId("AOC2407").Mode(mode_a),
        CardEntry().Card("Meta Virtual Monitor").Mode("Unknown"),
        CardEntry().Card("Card B").Vendor("0x8086").Hybrid("Discrete").Mode("Unknown")},
       "display: Card A; integrated, 16050 MB memory; driver 32.0.15.6109; monitor AOC2407 " +
           mode_a +
           "\ndisplay: Meta Virtual Monitor; 16050 MB memory; driver 32.0.15.6109; no monitor"
           "\ndisplay: Card B; discrete, 16050 MB memory; driver 32.0.15.6109; no monitor\n"},
      {"a monitor without an id, by its model; a model unknown, by its mode alone",
       {CardEntry().MonitorModel("G72plus").Mode(mode_a),
        CardEntry().MonitorModel("unknown").Mode(mode_b)},
       "display: Card A; 16050 MB memory; driver 32.0.15.6109; monitors G72plus " + mode_a + ", " +
           mode_b + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DisplayLines(c.entries), c.lines);
  }
  // A section that lists no device says so; a report without the section
  // says nothing of it (its verdict says what is missing).
  EXPECT_EQ(DisplayLines({}), "display: none: the report's \"Display Devices\" lists no device\n");
  EXPECT_EQ(Summary(std::string(kSystemPart) + kNotesFine).find("display:"), std::string::npos);
}

std::string SoundDevice(const std::string& name, const std::string& playback,
                        const std::string& voice) {
  return "           Description: " + name + "\n" + "Default Sound Playback: " + playback + "\n" +
         "Default Voice Playback: " + voice + "\n" + "        Driver Version: 1.0 (English)\n\n";
}

std::string CaptureDevice(const std::string& name, const std::string& capture,
                          const std::string& voice) {
  return "          Description: " + name + "\n" + "Default Sound Capture: " + capture + "\n" +
         "Default Voice Capture: " + voice + "\n" + "       Driver Version: 2.0 (English)\n\n";
}

std::string LineOf(const std::string& summary, const std::string& label) {
  const size_t at = summary.find("\n" + label + ": ");
  if (at == std::string::npos) return {};
  return summary.substr(at + 1, summary.find('\n', at + 1) - at);
}

// The default playback and capture devices by name with their drivers, the
// voice ones where they are others, then how many others there are.
TEST(Summary, TheDefaultSoundDevicesByName) {
  const struct {
    const char* name;
    std::string sound;
    std::string capture;
    std::string sound_line;
    std::string microphone_line;
  } cases[] = {
      {"defaults among many, the voice one another",
       SoundDevice("Cable (Virtual)", "No", "No") + SoundDevice("Speakers (Realtek)", "Yes", "No") +
           SoundDevice("Headset (USB)", "No", "Yes") + SoundDevice("Monitor (HDMI)", "No", "No"),
       CaptureDevice("Cable Output", "No", "No") + CaptureDevice("Microphone (USB)", "Yes", "Yes"),
       "sound: Speakers (Realtek); driver 1.0 (English); voice Headset (USB), driver 1.0 "
       "(English); and 2 more sound devices\n",
       "microphone: Microphone (USB); driver 2.0 (English); and 1 more capture device\n"},
      {"one device, the default of both", SoundDevice("Speakers", "Yes", "Yes"),
       CaptureDevice("Microphone", "Yes", "Yes"), "sound: Speakers; driver 1.0 (English)\n",
       "microphone: Microphone; driver 2.0 (English)\n"},
      {"devices none of which is the default",
       SoundDevice("A", "No", "No") + SoundDevice("B", "No", "No"), "",
       "sound: 2 sound devices, none the default\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string report = std::string(kSystemPart) + test::Section("Sound Devices", c.sound);
    if (!c.capture.empty()) report += test::Section("Sound Capture Devices", c.capture);
    const std::string summary = Summary(report);
    EXPECT_EQ(LineOf(summary, "sound"), c.sound_line) << summary;
    EXPECT_EQ(LineOf(summary, "microphone"), c.microphone_line) << summary;
  }
}

std::string InputDevice(const std::string& name, const std::string& id,
                        const std::string& controller_id = "0x0") {
  return "      Device Name: " + name +
         "\n         Attached: 1\n    Controller ID: " + controller_id +
         "\nVendor/Product ID: " + id + "\n        FF Driver: n/a\n\n";
}

std::string UsbDevice(const std::string& name, const std::string& id, const std::string& service,
                      const std::string& matching) {
  return "+-+ " + name + "\n| | Vendor/Product ID: " + id +
         "\n| | Matching Device ID: " + matching + "\n| | Service: " + service + "\n| | \n";
}

// One per device (a Vendor/Product ID, whatever the names of its parts),
// mice and keyboards left out: by the USB tree's drivers of its parts, by
// its name where the tree does not list it; a game controller is one even
// where it also works as a keyboard; devices of one name counted.
TEST(Summary, ControllersOnePerDeviceWithoutMiceAndKeyboards) {
  const std::string mouse = "0x1532, 0x00A6";
  const std::string dock = "0x1532, 0x007E";
  const std::string keyboard = "0x1EA7, 0x0907";
  const std::string steam = "0x28DE, 0x1142";
  const std::string pad = "0x1A86, 0xE026";
  const std::string input =
      InputDevice("Mouse", "n/a", "n/a") + InputDevice("Keyboard", "n/a", "n/a") +
      InputDevice("HID-compliant consumer control device", mouse) +
      InputDevice("Razer Viper V2 Pro", mouse) + InputDevice("Razer Viper V2 Pro", mouse) +
      InputDevice("HID-compliant consumer control device", dock) +
      InputDevice("Razer Mouse Dock", dock) + InputDevice("USB-HID Gaming Keyboard", keyboard) +
      InputDevice("HID-compliant consumer control device", "0x0D8C, 0x0014") +
      InputDevice("HID-compliant consumer control device", "0x026D, 0x0005") +
      InputDevice("HID-compliant consumer control device", "0x05D6, 0x000A") +
      InputDevice("Steam Controller", steam) + InputDevice("Steam Controller", steam) +
      InputDevice("2 axes, 8 buttons gamepad", pad, "0x11") +
      InputDevice("USB Keyboard", "0x046D, 0xC31C") +
      InputDevice("Controller (XBOX 360 For Windows)", "0x045E, 0x028E") +
      InputDevice("Castor3", "0x0414, 0x7A5E") + InputDevice("Castor3", "0x0414, 0x7A5E") +
      InputDevice("USB Receiver", "0x046D, 0xC52B") +
      InputDevice("USB Receiver", "0x046D, 0xC534") + "Poll w/ Interrupt: No\n";
  const std::string usb =
      "+ USB Root Hub (USB 3.0)\n| Vendor/Product ID: 0x8086, 0x7AE0\n"
      "| Matching Device ID: USB\\ROOT_HUB30\n| Service: USBHUB3\n| \n" +
      UsbDevice("HID-compliant mouse", mouse, "mouhid", "HID\\VID_1532&PID_00A6&MI_01&Col02") +
      UsbDevice("Razer Mouse Dock", dock, "kbdhid", "HID\\VID_1532&PID_007E&MI_01") +
      UsbDevice("HID Keyboard Device", keyboard, "kbdhid", "HID_DEVICE_SYSTEM_KEYBOARD") +
      UsbDevice("HID-compliant mouse", steam, "mouhid", "HID_DEVICE_SYSTEM_MOUSE") +
      UsbDevice("HID Keyboard Device", pad, "kbdhid", "HID_DEVICE_SYSTEM_KEYBOARD");
  const std::string summary =
      Summary(std::string(kSystemPart) + test::Section("DirectInput Devices", input) +
              test::Section("USB Devices", usb));
  EXPECT_EQ(LineOf(summary, "controllers"),
            "controllers: HID-compliant consumer control device \xC3\x97"
            "3, Steam Controller, 2 axes, 8 buttons gamepad, Controller (XBOX 360 For Windows), "
            "Castor3, USB Receiver \xC3\x97"
            "2\n")
      << summary;
}

// The machine by its name, its maker and model, and its Machine Id where
// the report has one.
TEST(Summary, TheMachineByNameAndId) {
  auto machine = [](const std::string& lines) {
    return LineOf(Summary(std::string(kVersionLine) +
                          test::Section("System Information", lines + "DirectX Version: 12\n")),
                  "machine");
  };
  EXPECT_EQ(machine("Machine name: ARGOS\nMachine Id: {F26AF629-CFF5}\n"
                    "System Manufacturer: Maker\nSystem Model: Model 7\n"),
            "machine: ARGOS; Maker Model 7; Machine Id {F26AF629-CFF5}\n");
  EXPECT_EQ(machine("Machine name: DEXTER\nMachine Id: Unknown\nSystem Model: Z220\n"),
            "machine: DEXTER; Z220\n");
  EXPECT_EQ(machine("System Manufacturer: Maker\n"), "machine: Maker\n");
}

// The summary of a real report, as report-dump reads it.
std::string RealSummary(const std::string& file) {
  const std::string bytes = test::RealReportBytes(file);
  std::string out;
  for (const Reading& reading : InterpretReportsInBytes(bytes, CodePageChoice::Auto())) {
    WriteSummary(reading, "", [&](std::string_view text) { out += text; });
  }
  return out;
}

// Every real report's summary is read in five seconds: at most 15 lines
// beside its findings, which are a line each and never folded.
TEST(Summary, EveryRealReportInAtMost15LinesBesideItsFindings) {
  const std::string dir = QUELMORA_SHARED_REPORTS_DIR;
  std::ifstream manifest(dir + "/MANIFEST.tsv");
  std::string line;
  if (!std::getline(manifest, line)) GTEST_SKIP() << "no real reports at " << dir;
  size_t reports = 0;
  while (std::getline(manifest, line)) {
    const std::string file = line.substr(0, line.find('\t'));
    SCOPED_TRACE(file);
    const std::string summary = RealSummary(file);
    ASSERT_FALSE(summary.empty());
    size_t lines = 0;
    for (size_t at = 0; at < summary.size(); at = summary.find('\n', at) + 1) {
      if (summary.compare(at, 9, "finding: ") != 0) ++lines;
    }
    EXPECT_LE(lines, 15u) << summary;
    ++reports;
  }
  EXPECT_EQ(reports, 36u);
}

// What the real reports show, written from the files: one line for a card
// that drives several monitors, the defaults among a dozen sound devices,
// the controllers without the mice, the keyboards and their parts.
TEST(Summary, RealReportsCardsDefaultsAndControllers) {
  const struct {
    const char* file;
    const char* label;
    std::string line;
  } cases[] = {
      {"23-win11-ascii.txt", "display",
       "display: NVIDIA GeForce RTX 4080; discrete, 16050 MB memory; driver 32.0.15.6109, "
       "2024-09-05; monitors MSI3DB5 2560 x 1440 (32 bit) (144Hz), SAM0C7A 1080 x 1920 (32 bit) "
       "(60Hz); WDDM 3.1, feature levels up to 12_2\n"},
      {"18-win10-ansi1251-ru.txt", "display",
       "display: NVIDIA GeForce GTX 1080; 8079 MB memory; driver 30.0.14.7111, 2021-06-21; "
       "monitors SAM0F55 2560 x 1440 (32 bit) (144Hz) \xC3\x97"
       "2, ACI249A 1920 x 1080 (32 bit) (60Hz); WDDM 2.7, feature levels up to 12_1\n"},
      {"24-win11-ascii.txt", "sound",
       "sound: Voicemeeter Input (VB-Audio Voicemeeter VAIO); driver 3.3.1.9 (English); and 12 "
       "more sound devices\n"},
      {"24-win11-ascii.txt", "microphone",
       "microphone: Voicemeeter Out B1 (VB-Audio Voicemeeter VAIO); driver 3.3.1.9 (English); and "
       "10 more capture devices\n"},
      {"03-win7-ascii.txt", "sound",
       "sound: Speakers (High Definition Audio Device); driver 6.01.7601.17514 (English); voice "
       "Headset Earphone (2- Plantronics RIG), driver 6.01.7601.18208 (English)\n"},
      {"24-win11-ascii.txt", "controllers",
       "controllers: AURA LED Controller, NZXT KrakenZ Device, PRO X\n"},
      {"12-win10-ascii.txt", "controllers",
       "controllers: USB Input Device, Razer Chroma Addressable RGB Controller, Steam Controller, "
       "Device, AURA LED Controller\n"},
      {"18-win10-ansi1251-ru.txt", "controllers",
       "controllers: 2 \xD0\xBE\xD1\x81\xD0\xB8, 8 "
       "\xD0\xBA\xD0\xBD\xD0\xBE\xD0\xBF\xD0\xBE\xD0\xBA "
       "\xD0\xB8\xD0\xB3\xD1\x80\xD0\xBE\xD0\xB2\xD0\xBE\xD0\xB9 "
       "\xD0\xBF\xD0\xBB\xD0\xB0\xD0\xBD\xD1\x88\xD0\xB5\xD1\x82, ophone, AURA LED Controller\n"},
      {"08-win7-gbk-zh.txt", "controllers", ""},
  };
  if (test::RealReportBytes(cases[0].file).empty()) {
    GTEST_SKIP() << "no real reports at " << QUELMORA_SHARED_REPORTS_DIR;
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.label);
    EXPECT_EQ(LineOf("\n" + RealSummary(c.file), c.label), c.line);
  }
}

}  // namespace
}  // namespace quelmora
