// Which devices of a report are one, as the reading decides it when the
// report has ended: the cards of "Display Devices", the default sound
// devices, the DirectInput devices and their mice and keyboards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/load_report.h"
#include "tests/report/test_support.h"

namespace quelmora {
namespace {

using Places = std::vector<std::vector<std::uint32_t>>;

Places CardsOf(const Reading& reading) {
  Places cards;
  for (const DisplayCard& card : reading.devices.cards) cards.push_back(card.devices);
  return cards;
}

std::vector<GpuKind> KindsOf(const Reading& reading) {
  std::vector<GpuKind> kinds;
  for (const DisplayCard& card : reading.devices.cards) kinds.push_back(card.kind);
  return kinds;
}

// The cards of the real reports, written from the files: a card listed once
// per monitor is one; a card of another name that shares a card's ids (a
// virtual display drawn by it) is another; two cards on one monitor are two.
TEST(DeviceGroups, TheCardsOfRealReports) {
  constexpr GpuKind kNone = GpuKind::kUnknown;
  constexpr GpuKind kIntegrated = GpuKind::kIntegrated;
  constexpr GpuKind kDiscrete = GpuKind::kDiscrete;
  const struct {
    const char* file;
    Places cards;
    std::vector<GpuKind> kinds;
  } reports[] = {
      {"08-win7-gbk-zh.txt", {{0}}, {kNone}},
      {"14-win10-ascii-de.txt", {{0, 1}}, {kNone}},                    // one monitor model twice
      {"17-win10-ansi1251-ru.txt", {{0}, {1}}, {kIntegrated, kNone}},  // both on SAM0CB8
      {"18-win10-ansi1251-ru.txt", {{0, 1, 2}}, {kNone}},
      {"23-win11-ascii.txt", {{0, 1}}, {kDiscrete}},
      {"25-win11-utf8.txt", {{0, 1, 2}}, {kIntegrated}},
      {"27-win11-ansi1252-pt.txt", {{0}, {1}, {2}}, {kDiscrete, kIntegrated, kNone}},
      {"34-win11-gbk-zh.txt", {{0, 1}, {2}, {3}}, {kDiscrete, kNone, kNone}},
      {"36-win11-cp949-ko.txt", {{0, 1}, {2}}, {kDiscrete, kIntegrated}},
  };
  if (test::RealReportBytes(reports[0].file).empty()) {
    GTEST_SKIP() << "no real reports at " << QUELMORA_SHARED_REPORTS_DIR;
  }
  for (const auto& report : reports) {
    SCOPED_TRACE(report.file);
    const Reading reading =
        InterpretReportBytes(test::RealReportBytes(report.file), CodePageChoice::Auto());
    EXPECT_EQ(CardsOf(reading), report.cards);
    EXPECT_EQ(KindsOf(reading), report.kinds);
  }
}

// The first device that says "Yes", each default on its own; none where no
// device says it.
TEST(DeviceGroups, TheDefaultSoundDevicesOfRealReports) {
  const std::uint32_t none = kNoDevice;
  const struct {
    const char* file;
    std::vector<std::uint32_t> defaults;  // playback, voice, capture, voice capture
  } reports[] = {
      {"03-win7-ascii.txt", {0, 1, 0, 1}},
      {"18-win10-ansi1251-ru.txt", {2, 2, 3, 5}},
      {"23-win11-ascii.txt", {1, 0, 0, 0}},
      {"24-win11-ascii.txt", {11, 11, 8, 8}},
      {"35-win11-cp950-zh-tw.txt", {none, none, none, none}},
  };
  if (test::RealReportBytes(reports[0].file).empty()) {
    GTEST_SKIP() << "no real reports at " << QUELMORA_SHARED_REPORTS_DIR;
  }
  for (const auto& report : reports) {
    SCOPED_TRACE(report.file);
    const SoundDefaults d =
        InterpretReportBytes(test::RealReportBytes(report.file), CodePageChoice::Auto())
            .devices.sound;
    EXPECT_EQ(
        (std::vector<std::uint32_t>{d.playback, d.voice_playback, d.capture, d.voice_capture}),
        report.defaults);
  }
}

// A DirectInput device is its entries of one Vendor/Product ID, named by
// the name most of them have; the system's own mouse and keyboard are each
// their own.
TEST(DeviceGroups, InputDevicesByTheirIds) {
  const std::string input = test::Section(
      "DirectInput Devices",
      "Device Name: Mouse\nVendor/Product ID: n/a\n\n"
      "Device Name: Keyboard\nVendor/Product ID: n/a\n\n"
      "Device Name: HID-compliant consumer control device\nVendor/Product ID: 0x1532, 0x00A6\n\n"
      "Device Name: Pad\nVendor/Product ID: 0x045E, 0x028E\n\n"
      "Device Name: Razer Viper V2 Pro\nVendor/Product ID: 0x1532, 0x00A6\n\n"
      "Device Name: Razer Viper V2 Pro\nVendor/Product ID: 0x1532, 0x00A6\n\n"
      "Poll w/ Interrupt: No\n");
  const Reading reading = InterpretReportBytes("DirectX Version: 12\n" + input);
  const std::vector<InputDevice>& devices = reading.devices.inputs;
  ASSERT_EQ(devices.size(), 4u);
  EXPECT_EQ(devices[0].entries, (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(devices[1].entries, (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(devices[2].entries, (std::vector<std::uint32_t>{2, 4, 5}));
  EXPECT_EQ(devices[2].named, 4u);
  EXPECT_EQ(devices[3].entries, (std::vector<std::uint32_t>{3}));
  EXPECT_TRUE(devices[0].mouse_or_keyboard);
  EXPECT_TRUE(devices[1].mouse_or_keyboard);
  EXPECT_FALSE(devices[2].mouse_or_keyboard);  // no USB tree says it, nor its name
  EXPECT_FALSE(devices[3].mouse_or_keyboard);
}

}  // namespace
}  // namespace quelmora
