// Driver dates by the kind of field that holds them and the tool that wrote
// the report: a table of hand-made reports in the forms the real reports
// write, and the real reports themselves.
#include "report/meaning/report_dates.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "report/load_report.h"
#include "tests/report/test_support.h"

namespace quelmora {
namespace {

using Dates = std::vector<std::string>;
using DatesByKind = std::map<std::string, Dates>;

// A device of each kind of field, its date written as given.
std::string DeviceWith(const std::string& kind, const std::string& date) {
  if (kind == "display") return "Card name: C\nDriver Date/Size: " + date + ", 1 bytes\n\n";
  if (kind == "sound" || kind == "capture") {
    return "Description: S\nDate and Size: " + date + ", 1 bytes\n\n";
  }
  if (kind == "video") return "FriendlyName: Cam\nDriverDateEnglish: " + date + "\n\n";
  if (kind == "system") {
    return "Name: D\nDevice ID: X\nDriver: C:\\x.sys, 1.0 (English), " + date + ", 1 bytes\n\n";
  }
  if (kind == "drive") return "Drive: C:\nDriver: c:\\disk.sys, " + date + ", 1 bytes\n\n";
  return "+ Root Hub\n| Driver: usbhub.sys, 6.0 (English), " + date + ", 1 bytes\n";
}

const std::map<std::string, std::pair<std::string, FactSectionId>> kKinds = {
    {"display", {"Display Devices", FactSectionId::kDisplayDevices}},
    {"sound", {"Sound Devices", FactSectionId::kSoundDevices}},
    {"capture", {"Sound Capture Devices", FactSectionId::kSoundCaptureDevices}},
    {"video", {"Video Capture Devices", FactSectionId::kVideoCaptureDevices}},
    {"usb", {"USB Devices", FactSectionId::kUsbDevices}},
    {"drive", {"Disk & DVD/CD-ROM Drives", FactSectionId::kDrives}},
    {"system", {"System Devices", FactSectionId::kSystemDevices}},
};

// A report by `dxdiag` (none: no such line) at `time`, with the dates of
// each kind, in report order; the dates it settles, by kind.
DatesByKind Settled(const std::string& dxdiag, const std::string& time,
                    const DatesByKind& written) {
  std::string system = "Time of this report: " + time + "\n";
  if (!dxdiag.empty()) system += "DxDiag Version: " + dxdiag + " 64bit Unicode\n";
  std::string report = test::Section("System Information", system);
  for (const auto& [kind, row] : kKinds) {
    const auto dates = written.find(kind);
    if (dates == written.end()) continue;
    std::string devices;
    for (const std::string& date : dates->second) devices += DeviceWith(kind, date);
    report += test::Section(row.first, devices);
  }
  const Reading reading = InterpretReportBytes(report, CodePageChoice::Auto());
  const DriverDates again(reading);
  DatesByKind settled;
  for (const auto& [kind, dates] : written) {
    const FactSectionId id = kKinds.at(kind).second;
    const std::vector<CalendarDate>& derived = reading.Facts(id).driver_dates;
    EXPECT_EQ(derived.size(), reading.Objects(id)) << kind;
    for (size_t i = 0; i < derived.size(); ++i) {
      // Derived once, as the reader of dates reads them.
      EXPECT_EQ(IsoDate(derived[i]), IsoDate(again.Of(id, reading.Object(id, i)))) << kind;
      settled[kind].push_back(IsoDate(derived[i]));
    }
  }
  return settled;
}

TEST(DriverDates, ByTheKindOfFieldAndTheToolThatWroteThem) {
  const std::string win10_1803 = "10.00.17134.0001";
  const std::string win10_2004 = "10.00.19041.0928";
  const std::string win11 = "10.00.22621.3527";
  const std::string win7 = "6.01.7601.17514";
  const struct {
    const char* name;
    std::string dxdiag;
    std::string time;
    DatesByKind written;
    DatesByKind settled;
  } cases[] = {
      // Before build 19041 the capture devices write month first, whatever
      // the locale; the others follow it (10, 14, 20, 22 in MANIFEST.tsv).
      {"capture devices month first, the others day first",
       win10_1803,
       "11/27/2018, 22:20:24",
       {{"display", {"15/11/2018 01:00:00"}},
        {"sound", {"22/11/2016 00:00:00"}},
        {"capture", {"4/12/2018 00:33:46"}}},
       {{"display", {"2018-11-15"}}, {"sound", {"2016-11-22"}}, {"capture", {"2018-04-12"}}}},
      {"capture devices month first beside the locale's points",
       "10.00.18362.0387",
       "11/24/2020, 12:11:23",
       {{"display", {"13.11.2020 01:00:00"}},
        {"capture", {"2/19/2020 20:29:16", "4/3/2020 1:00:00"}}},
       {{"display", {"2020-11-13"}}, {"capture", {"2020-02-19", "2020-04-03"}}}},
      {"capture devices month first beside the locale's year first",
       "10.00.17763.0001",
       "1/29/2019, 14:40:13",
       {{"sound", {"2017/1/5 0:00:00"}}, {"capture", {"1/11/2017 11:38:16"}}},
       {{"sound", {"2017-01-05"}}, {"capture", {"2017-01-11"}}}},
      {"capture devices whose own dates say otherwise settle none",
       win10_1803,
       "11/27/2018, 22:20:24",
       {{"capture", {"13/04/2018 00:33:46", "04/05/2018 00:33:46"}}},
       {{"capture", {"", ""}}}},
      // From build 19041 they follow the locale with the others (16, 19,
      // 23, 27 to 32).
      {"from build 19041 in the locale, settled together",
       win10_2004,
       "5/16/2021, 05:59:02",
       {{"display", {"11/04/2021 07:00:00 p. m."}},
        {"sound", {"28/01/2021 07:00:00 p. m."}},
        {"capture", {"09/04/2020 07:00:00 p. m."}}},
       {{"display", {"2021-04-11"}}, {"sound", {"2021-01-28"}}, {"capture", {"2020-04-09"}}}},
      {"two-digit years of the locale",
       "10.00.19041.0928",
       "7/27/2021, 03:15:19",
       {{"display", {"21/06/21 03:00:00"}}, {"capture", {"02/09/14 03:00:00"}}},
       {{"display", {"2021-06-21"}}, {"capture", {"2014-09-02"}}}},
      {"the locale's dashes",
       win11,
       "5/7/2025, 12:15:38",
       {{"display", {"28-04-2025 02:00:00"}}, {"sound", {"06-07-2023 02:00:00"}}},
       {{"display", {"2025-04-28"}}, {"sound", {"2023-07-06"}}}},
      // DxDiag 6 writes every date month first (02 to 09: Japanese, German,
      // Spanish, Chinese machines among them).
      {"DxDiag 6 month first in a German locale",
       win7,
       "6/24/2013, 14:51:14",
       {{"display", {"9/1/2009 07:19:18"}}, {"sound", {"7/14/2009 02:07:00"}}},
       {{"display", {"2009-09-01"}}, {"sound", {"2009-07-14"}}}},
      {"DxDiag 6 month first, small numbers alone",
       "6.00.6001.18000",
       "8/26/2017, 21:48:08",
       {{"sound", {"9/8/2011 05:42:28"}}},
       {{"sound", {"2011-09-08"}}}},
      // A driver file's line is written month first by every generation.
      {"driver files' lines month first in a day-first locale",
       win11,
       "5/18/2026, 16:06:47",
       {{"display", {"20.11.2024 7:00:00"}},
        {"system", {"7/11/2024 14:02:00", "12/7/2019 01:00:00"}},
        {"drive", {"4/10/2009 21:39:18", ""}},
        {"usb", {"11/26/2013 02:00:00"}}},
       {{"display", {"2024-11-20"}},
        {"system", {"2024-07-11", "2019-12-07"}},
        {"drive", {"2009-04-10", ""}},
        {"usb", {"2013-11-26"}}}},
      {"video capture in English",
       win11,
       "9/24/2024, 07:59:11",
       {{"display", {"05/09/2024 01:00:00", "19/07/2024 01:00:00"}},
        {"video", {"4/27/2021 00:00:00"}}},
       {{"display", {"2024-09-05", "2024-07-19"}}, {"video", {"2021-04-27"}}}},
      // Year first with the locale's marks or words: settled by themselves.
      {"year first, spaced and pointed",
       win11,
       "3/1/2024, 10:00:00",
       {{"display", {"2024. 02. 20. 0:00:00"}}, {"sound", {"2023. 12. 1."}}},
       {{"display", {"2024-02-20"}}, {"sound", {"2023-12-01"}}}},
      {"year first with marks",
       win11,
       "9/1/2024, 10:00:00",
       {{"display",
         {"2024\xE5\xB9\xB4"
          "8\xE6\x9C\x88"
          "14\xE6\x97\xA5 8:00:00"}},
        {"sound", {"2024\xEB\x85\x84 8\xEC\x9B\x94 1\xEC\x9D\xBC"}}},
       {{"display", {"2024-08-14"}}, {"sound", {"2024-08-01"}}}},
      {"year first with the morning's word",
       win11,
       "5/23/2026, 05:10:19",
       {{"display", {"2024-02-20 \xEC\x98\xA4\xEC\xA0\x84 9:00:00"}}},
       {{"display", {"2024-02-20"}}}},
      {"marks without a year first are no date",
       win11,
       "9/1/2024, 10:00:00",
       {{"display",
         {"14\xE6\x97\xA5"
          "8\xE6\x9C\x88"
          "2024\xE5\xB9\xB4"}}},
       {{"display", {""}}}},
      // A weekday before the date is passed over; the date settles as any.
      {"a weekday in front",
       win11,
       "2/1/2025, 10:00:00",
       {{"display", {"\xD0\x92\xD1\x81 26.01.2025 7:00:00", "\xD0\x9F\xD0\xBD 06.01.2025"}}},
       {{"display", {"2025-01-26", "2025-01-06"}}}},
      {"a weekday in front, nothing settling it",
       win11,
       "2/1/2025, 10:00:00",
       {{"display", {"\xD0\x92\xD1\x81 05.01.2025 7:00:00"}}},
       {{"display", {""}}}},
      // Never after the report's own time; its own day is no later.
      {"a date after the report's time",
       win11,
       "9/24/2024, 07:59:11",
       {{"display", {"2024/9/25 8:00:00", "2024/9/24 8:00:00"}},
        {"system", {"10/1/2024 00:00:00"}},
        {"video", {"12/6/2024 00:00:00"}}},
       {{"display", {"", "2024-09-24"}}, {"system", {""}}, {"video", {""}}}},
      {"a day-first reading after the report's time is not taken for the other",
       win11,
       "11/27/2018, 22:20:24",
       {{"display", {"15/11/2018"}}, {"sound", {"04/12/2018"}}},
       {{"display", {"2018-11-15"}}, {"sound", {""}}}},
      // A tool whose dates no real report shows: each field settles its own.
      {"no DxDiag version: one field does not settle another",
       "",
       "9/24/2024, 07:59:11",
       {{"display", {"06/05/2024 21:00:00"}}, {"sound", {"21/02/2023 21:00:00"}}},
       {{"display", {""}}, {"sound", {"2023-02-21"}}}},
      {"Windows XP: each field its own",
       "5.03.2600.5512",
       "9/24/2009, 07:59:11",
       {{"display", {"06/05/2009", "21/02/2009"}}, {"sound", {"06/05/2009"}}},
       {{"display", {"2009-05-06", "2009-02-21"}}, {"sound", {""}}}},
      {"dates of one writing that disagree settle nothing",
       win11,
       "9/24/2024, 07:59:11",
       {{"display", {"06/05/2024", "21/02/2023"}}, {"sound", {"02/21/2023"}}},
       {{"display", {"", ""}}, {"sound", {""}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Settled(c.dxdiag, c.time, c.written), c.settled);
  }
}

// Every real report: no driver dated after the report's own time, and the
// capture devices of the Windows 10 reports before build 19041 month first.
TEST(DriverDates, TheRealReports) {
  const test::Strings names = test::RealReportNames();
  if (names.empty()) GTEST_SKIP() << "no real reports at " << QUELMORA_SHARED_REPORTS_DIR;
  size_t dated = 0;
  for (const std::string& file : names) {
    SCOPED_TRACE(file);
    const Reading reading =
        InterpretReportBytes(test::RealReportBytes(file), CodePageChoice::Auto());
    const std::string time = IsoTime(reading.report_time);
    for (const auto& [kind, row] : kKinds) {
      for (const CalendarDate date : reading.Facts(row.second).driver_dates) {
        if (!date.known()) continue;
        ++dated;
        if (!time.empty()) {
          EXPECT_LE(IsoDate(date), time.substr(0, 10)) << kind;
        }
      }
    }
  }
  EXPECT_GT(dated, 1000u);
  // Read by hand from the files: the first capture device's date.
  const struct {
    const char* file;
    const char* capture;
  } captures[] = {
      {"10-win10-ascii.txt", "2018-04-12"},        // 4/12/2018, beside 15/11/2018
      {"11-win10-ascii.txt", "2018-04-11"},        // 4/11/2018 17:33:46
      {"14-win10-ascii-de.txt", "2020-02-19"},     // 2/19/2020, beside 13.11.2020
      {"20-win10-ansi1258-vi.txt", "2018-11-04"},  // 11/4/2018, beside 24/07/2017
      {"22-win10-gbk-zh.txt", "2017-01-11"},       // 1/11/2017, beside 2017/1/5
      {"16-win10-ansi1252-es.txt", "2021-01-28"},  // 28/01/2021: build 19041, the locale
  };
  for (const auto& c : captures) {
    SCOPED_TRACE(c.file);
    const Reading reading =
        InterpretReportBytes(test::RealReportBytes(c.file), CodePageChoice::Auto());
    const std::vector<CalendarDate>& dates =
        reading.Facts(FactSectionId::kSoundCaptureDevices).driver_dates;
    ASSERT_FALSE(dates.empty());
    EXPECT_EQ(IsoDate(dates.front()), c.capture);
  }
}

}  // namespace
}  // namespace quelmora
