// The facts of a report: its sections found between lines of dashes, their
// devices, labels and values, and the lines that continue a value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/load_report.h"
#include "tests/report/test_support.h"

namespace quelmora {
namespace {

// Every fact as "key[object] label=value", a line feed in a value as "|".
std::vector<std::string> Listed(const Reading& reading) {
  std::vector<std::string> listed;
  for (size_t s = 0; s < kFactSectionCount; ++s) {
    const FactSectionId id{static_cast<std::uint8_t>(s)};
    for (size_t i = 0; i < reading.Objects(id); ++i) {
      const ObjectView object = reading.Object(id, i);
      for (size_t f = 0; f < object.size(); ++f) {
        std::string value(object.Value(f));
        for (char& c : value) {
          if (c == '\n') c = '|';
        }
        listed.push_back(std::string(kFactSections[s]->key) + "[" + std::to_string(i) + "] " +
                         std::string(object.Label(f)) + "=" + value);
      }
    }
  }
  return listed;
}

std::vector<std::string> FactsOf(std::string_view bytes) {
  return Listed(InterpretReportBytes(bytes));
}

using Listing = std::vector<std::string>;

TEST(ReportFacts, RulesOfSectionsDevicesLabelsAndValues) {
  const struct {
    const char* name;
    std::string bytes;
    Listing facts;
  } cases[] = {
      {"a line without a colon continues the value above",
       "-----\nSound Devices\n-----\n"
       "  Description: SAMSUNG\n"
       "     (5- HD Audio)\n"
       "  Type: WDM\n",
       {"sound_devices[0] Description=SAMSUNG|(5- HD Audio)", "sound_devices[0] Type=WDM"}},
      {"a line indented past the colon above continues it, colons and all",
       "-----\nDisplay Devices\n-----\n"
       "  Deinterlace Caps: {A}: x=1\n"
       "                     {B}: y=2\n"
       "  Component Drivers: \n"
       "       Driver Name: a.dll\n",
       {"display_devices[0] Deinterlace Caps={A}: x=1|{B}: y=2",
        "display_devices[0] Component Drivers=", "display_devices[0] Driver Name=a.dll"}},
      {"a blank line between devices",
       "-----\nDisplay Devices\n-----\nCard name: A\n\n\nCard name: B\nMemory: 1 MB\n",
       {"display_devices[0] Card name=A", "display_devices[1] Card name=B",
        "display_devices[1] Memory=1 MB"}},
      {"System Information is one object across blank lines, and no value goes on past one",
       "-----\nSystem Information\n-----\nMachine name: PC\n\nMemory: 1 MB\n\nstray text\n"
       "more\n\nstray again\n",
       {"system[0] Machine name=PC", "system[0] Memory=1 MB", "system[0] =stray text|more",
        "system[0] #2=stray again"}},
      {"an empty value, and a colon inside a value",
       "-----\nSystem Information\n-----\n"
       "Other Files: \n"
       "Windows Dir: C:\\Windows\n"
       "Time of this report: 5/18/2026, 16:06:47\n",
       {"system[0] Other Files=", "system[0] Windows Dir=C:\\Windows",
        "system[0] Time of this report=5/18/2026, 16:06:47"}},
      {"a repeated label keeps its first value; the others are numbered",
       "-----\nDisplay Devices\n-----\n"
       "Driver Name: a\nDriver Name #2: literal\nDriver Name: b\nDriver Name: c\n",
       {"display_devices[0] Driver Name=a", "display_devices[0] Driver Name #2=literal",
        "display_devices[0] Driver Name #3=b", "display_devices[0] Driver Name #4=c"}},
      {"the same label in another device is not a repeat",
       "-----\nSound Devices\n-----\nDescription: a\n\nDescription: b\n",
       {"sound_devices[0] Description=a", "sound_devices[1] Description=b"}},
      {"a body runs to the next title's opening dashes, dash lines aside",
       "-----\nDxDiag Notes\n-----\nInput Tab: No problems found.\n-----\n"
       "Some Other Section\n-----\nNot: a note\n",
       {"notes[0] Input Tab=No problems found."}},
      {"a line between the title and its closing dashes",
       "---\nVideo Capture Devices\nNumber of Devices: 0\n---\nFriendlyName: cam\n"
       "---\nSound Capture Devices\n---\nDescription: mic\n",
       {"sound_capture_devices[0] Description=mic", "video_capture_devices[0] FriendlyName=cam"}},
      {"a title without its opening dashes is no title",
       "System Information\n-----\nMachine name: PC\n",
       {}},
      {"lines of dashes alone", "-----\n-----\n-----\n-----\n", {}},
      {"CR-only line ends",
       "-----\rSound Devices\r-----\rDescription: a\r\rDescription: b\r",
       {"sound_devices[0] Description=a", "sound_devices[1] Description=b"}},
      {"UTF-16 with its mark",
       test::Utf16LeWithMark(u"-----\r\nDisplay Devices\r\n-----\r\nCard name: Ω\r\n"),
       {"display_devices[0] Card name=\xCE\xA9"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FactsOf(c.bytes), c.facts);
  }
}

TEST(ReportFacts, AMissingSectionIsNotFoundAndHoldsNothing) {
  const Reading r = InterpretReportBytes("-----\nSound Devices\n-----\n\n");
  EXPECT_TRUE(r.Found(FactSectionId::kSoundDevices));
  EXPECT_EQ(r.Objects(FactSectionId::kSoundDevices), 0u);
  EXPECT_FALSE(r.Found(FactSectionId::kSystem));
  EXPECT_EQ(r.Objects(FactSectionId::kSystem), 0u);
}

TEST(ReportFacts, FindGivesALabelsValue) {
  const Reading r =
      InterpretReportBytes("-----\nSystem Information\n-----\nMemory: 1 MB\nModel: X\n");
  const ObjectView system = r.Object(FactSectionId::kSystem, 0);
  EXPECT_EQ(system.Find("Model"), "X");
  EXPECT_EQ(system.Find("Memory"), "1 MB");
  EXPECT_EQ(system.Find("Processor"), std::nullopt);
  EXPECT_EQ(system.ValueOf("Model"), "X");
  EXPECT_EQ(system.ValueOf("Processor"), "");
}

// Shapes an attacker might send get a defined result in linear time.
TEST(ReportFacts, HostileShapesGiveADefinedResult) {
  std::string million_devices = "-----\nSound Devices\n-----\n";
  for (int i = 0; i < 1000000; ++i) million_devices += "a:b\n\n";
  const Reading devices = InterpretReportBytes(million_devices);
  EXPECT_EQ(devices.Objects(FactSectionId::kSoundDevices), 1000000u);

  std::string big_value = "-----\nSystem Information\n-----\nValue: ";
  big_value.append(10 << 20, 'v');
  const Reading value = InterpretReportBytes(big_value);
  EXPECT_EQ(value.Object(FactSectionId::kSystem, 0).Find("Value")->size(), size_t{10} << 20);

  std::string one_label_many_times = "-----\nDisplay Devices\n-----\n";
  for (int i = 0; i < 100000; ++i) one_label_many_times += "Driver Name: x\n";
  const Reading repeats = InterpretReportBytes(one_label_many_times);
  const ObjectView device = repeats.Object(FactSectionId::kDisplayDevices, 0);
  EXPECT_EQ(device.size(), 100000u);
  EXPECT_EQ(device.Label(99999), "Driver Name #100000");

  EXPECT_EQ(FactsOf("-----\nSystem Information\n-----\nLabel without a value:\n:\n"),
            (Listing{
                "system[0] Label without a value=",
                "system[0] =",
            }));
}

}  // namespace
}  // namespace quelmora
