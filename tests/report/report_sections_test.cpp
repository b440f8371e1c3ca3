// The rest of the report as data: error reports, drives, the USB tree, and
// dates a script can sort; hand-made texts for each rule, and a table
// written by hand from the real reports.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "report/meaning/error_reports.h"
#include "report/load_report.h"
#include "report/meaning/report_dates.h"
#include "report/meaning/sizes.h"
#include "report/meaning/typed_values.h"
#include "report/model/derived.h"
#include "tests/report/test_support.h"

namespace quelmora {
namespace {

using test::Section;

// Each object of a section as "label=value|label=value", a line feed in a
// value as "/".
std::vector<std::string> Objects(const std::string& bytes, FactSectionId id) {
  return test::ObjectLines(InterpretReportBytes(bytes, CodePageChoice::Auto()), id);
}

// The names of an error report's parameters, or none where its event's
// signature is not known.
std::vector<std::string_view> NamesOf(const ErrorReportFields& report) {
  if (!report.names) return {};
  return {report.names->begin(), report.names->end()};
}

// The first error report of a "Diagnostics" section of one record of this
// event.
ErrorReportFields FirstRecordOf(const std::string& event, Reading& keep) {
  keep = InterpretReportBytes(
      Section("Diagnostics", "+++ WER0 +++:\nbucket, type 1\nEvent Name: " + event + "\nP1: a\n"));
  return ErrorReportOf(keep.Object(FactSectionId::kErrorReports, 0));
}

using Listing = std::vector<std::string>;

TEST(ErrorReports, EachRecordItsLinesAndOwnKeys) {
  const std::string english =
      "Windows Error Reporting:\n"
      "+++ WER0 +++:\n"
      "Fault bucket 1921144002397132392, type 4\n"
      "Event Name: APPCRASH\n"
      "Response: Not available\n"
      "\n"
      "Problem signature:\n"
      "P1: Game.exe\nP2: 1.0\nP3: 5bec63f1\nP4: nvwgf2umx.dll\nP5: 31.0\nP6: 5c\n"
      "P7: c0000005\nP8: 0000000001172959\nP9: \nP10: \n"
      "\n"
      "Attached files:\n"
      "\\\\?\\C:\\ProgramData\\WER\\a.xml\n"
      "C:\\ProgramData\\WER\\b.txt\n"
      "\n"
      "Analysis symbol: \n"
      "Report Id: 12ab\n"
      "+++ WER1 +++:\n"
      "No Data\n";
  // The labels in the language of the machine, a no-break space before a
  // colon as French has it.
  const std::string french =
      "+++ WER0 +++:\n"
      "R\xE9"
      "cipient d\x92\xE9"
      "v\xE9nement 1, type 5\n"
      "Nom d\x92\xE9v\xE9nement\xA0: LiveKernelEvent\n"
      "P1\xA0: 141\nP2\xA0: ffffbe898bfa4010\n";
  const std::string language = "Language: French (Regional Setting: French)\n";
  EXPECT_EQ(Objects(Section("Diagnostics", english), FactSectionId::kErrorReports),
            (Listing{"record=WER0|=Fault bucket 1921144002397132392, type 4|Event Name=APPCRASH|"
                     "Response=Not available|Problem signature=|P1=Game.exe|P2=1.0|P3=5bec63f1|"
                     "P4=nvwgf2umx.dll|P5=31.0|P6=5c|P7=c0000005|P8=0000000001172959|P9=|P10=|"
                     "Attached files=\\\\?\\C:\\ProgramData\\WER\\a.xml/"
                     "C:\\ProgramData\\WER\\b.txt|Analysis symbol=|Report Id=12ab",
                     "record=WER1|=No Data"}));

  const Reading read =
      InterpretReportBytes(Section("Diagnostics", english), CodePageChoice::Auto());
  const ErrorReportFields crash = ErrorReportOf(read.Object(FactSectionId::kErrorReports, 0));
  EXPECT_EQ(read.Text(crash.record), "WER0");
  EXPECT_EQ(read.Text(crash.event), "APPCRASH");
  EXPECT_EQ(read.Text(crash.type), "4");
  EXPECT_EQ(crash.kind, EventKind::kCrash);
  EXPECT_EQ(read.Text(crash.p[3]), "nvwgf2umx.dll");
  EXPECT_EQ(DescribeErrorReport(crash, read), "APPCRASH Game.exe in nvwgf2umx.dll (c0000005)");
  ASSERT_NE(crash.names, nullptr);
  EXPECT_EQ((*crash.names)[6], "exception_code");
  const ErrorReportFields none = ErrorReportOf(read.Object(FactSectionId::kErrorReports, 1));
  EXPECT_TRUE(none.event.empty());
  EXPECT_EQ(read.Text(none.record), "WER1");
  EXPECT_EQ(none.names, nullptr);
  // The reading's own fields are the same, computed once.
  const SectionFacts& derived = read.Facts(FactSectionId::kErrorReports);
  ASSERT_EQ(derived.error_reports.size(), 2u);
  EXPECT_EQ(read.Text(derived.error_reports[0].event), "APPCRASH");
  EXPECT_EQ(read.Text(derived.error_reports[0].words),
            "APPCRASH Game.exe in nvwgf2umx.dll (c0000005)");
  EXPECT_EQ(read.Text(derived.error_reports[1].words), "");

  const Reading french_read =
      InterpretReportBytes(language + Section("Diagnostics", french), CodePageChoice::Auto());
  const ErrorReportFields kernel =
      ErrorReportOf(french_read.Object(FactSectionId::kErrorReports, 0));
  EXPECT_EQ(french_read.Text(kernel.event), "LiveKernelEvent");
  EXPECT_EQ(french_read.Text(kernel.type), "5");
  EXPECT_EQ(kernel.kind, EventKind::kKernel);
  EXPECT_EQ(french_read.Text(kernel.p[0]), "141");
  EXPECT_EQ(DescribeErrorReport(kernel, french_read), "LiveKernelEvent 141");

  // An event whose signature is not known keeps its parameters unnamed.
  Reading kept;
  EXPECT_TRUE(NamesOf(FirstRecordOf("StoreAgentScanForUpdatesFailure0", kept)).empty());
  // A buffer overrun gives its offset before its code.
  const std::vector<std::string_view> overrun = NamesOf(FirstRecordOf("BEX64", kept));
  ASSERT_GT(overrun.size(), 7u);
  EXPECT_EQ(overrun[7], "exception_code");
}

TEST(UsbTree, DevicesWithTheirDepth) {
  const std::string tree =
      "+ USB Root Hub (USB 3.0)\n"
      "| Vendor/Product ID: 0x8086, 0x7A60\n"
      "| \n"
      "+-+ Generic USB Hub\n"
      "| | Vendor/Product ID: 0x05E3, 0x0608\n"
      "| | Driver: a.sys\n"
      "| | Driver: b.sys\n"
      "| +-+ USB Input Device\n"
      "| | | Location: Port_#0003\n"
      "+ USB Root Hub\n";
  const Reading read = InterpretReportBytes(Section("USB Devices", tree), CodePageChoice::Auto());
  EXPECT_EQ(test::ObjectLines(read, FactSectionId::kUsbDevices),
            (Listing{"name=USB Root Hub (USB 3.0)|Vendor/Product ID=0x8086, 0x7A60",
                     "name=Generic USB Hub|Vendor/Product ID=0x05E3, 0x0608|"
                     "Driver=a.sys|Driver #2=b.sys",
                     "name=USB Input Device|Location=Port_#0003", "name=USB Root Hub"}));
  // The depth of each device is kept beside it, not among its facts.
  const BlockList<std::uint64_t>& depths = read.Facts(FactSectionId::kUsbDevices).usb_depths;
  std::vector<std::uint64_t> listed;
  for (size_t i = 0; i < depths.size(); ++i) listed.push_back(depths[i]);
  EXPECT_EQ(listed, (std::vector<std::uint64_t>{0, 1, 2, 0}));
}

TEST(Drives, EachDriveAndItsSizeInGigabytes) {
  EXPECT_EQ(Objects(Section("Disk & DVD/CD-ROM Drives",
                            "      Drive: C:\n Free Space: 205.9 GB\nTotal Space: 457.0 GB\n\n"
                            "      Drive: D:\n      Model: DVD\n"),
                    FactSectionId::kDrives),
            (Listing{"Drive=C:|Free Space=205.9 GB|Total Space=457.0 GB", "Drive=D:|Model=DVD"}));
  const struct {
    std::string value;
    std::string gigabytes;
  } sizes[] = {
      {"205.9 GB", "205.9"}, {"512.0 MB", "0.5"}, {"2.0 TB", "2048.0"}, {"12 GB", "12"},
      {"1,5 GB", ""},        {"GB", ""},          {"7 PB", ""},         {"", ""},
      {"007.5 GB", "7.5"},   {"0.5 GB", "0.5"},   {"000 GB", "0"},
  };
  for (const auto& s : sizes) EXPECT_EQ(GigabytesOf(s.value), s.gigabytes) << s.value;
}

// The values a desk filters on, as numbers: each rule at its edges, with
// the forms the real reports write ("3326MB RAM", "6052 MB", "0x10DE",
// "8.17.0010.1129 (English)", "DirectX 9.0c").
TEST(TypedValues, NumbersOnlyWhereTheWholeValueReadsAsOne) {
  const struct {
    std::string value;
    std::optional<std::uint64_t> megabytes;
  } sizes[] = {
      {"3326MB RAM", 3326},
      {"6052 MB", 6052},
      {" 0 MB ", 0},
      {"n/a", std::nullopt},
      {"MB", std::nullopt},
      {"1.5 GB", std::nullopt},
      {"12  MB", std::nullopt},
      {"12MBytes", std::nullopt},
      {"999999999999999 MB", 999999999999999},
      {"1000000000000000 MB", std::nullopt},
  };
  for (const auto& s : sizes) EXPECT_EQ(MegabytesOf(s.value), s.megabytes) << s.value;
  const struct {
    std::string value;
    std::optional<std::uint32_t> id;
  } ids[] = {
      {"0x10DE", 0x10DE},    {"0x8086", 0x8086},         {"0x0000", 0},
      {"0x10de", 0x10DE},    {"0xFFFFFFFF", 0xFFFFFFFF}, {"0x123456789", std::nullopt},
      {"0x", std::nullopt},  {"10DE", std::nullopt},     {"0x10DG", std::nullopt},
      {"n/a", std::nullopt},
  };
  for (const auto& i : ids) EXPECT_EQ(PciIdOf(i.value), i.id) << i.value;
  const struct {
    std::string value;
    std::string version;
  } versions[] = {
      {"8.17.0010.1129 (English)", "8.17.0010.1129"},
      {"6.0.1.8186 (German)", "6.0.1.8186"},
      {"31.0.101.2134", "31.0.101.2134"},
      {"10.0.19041.1 ()", "10.0.19041.1"},
      {" ()", ""},
      {"Unknown", ""},
      {"n/a", ""},
      {"1.2.", ""},
      {"1.2 beta", ""},
      {"(English)", ""},
      {"", ""},
  };
  for (const auto& v : versions) EXPECT_EQ(DriverVersionOf(v.value), v.version) << v.value;
  const struct {
    std::string version;
    std::optional<std::uint32_t> number;
  } directx[] = {
      {"DirectX 12", 12},
      {"DirectX 11", 11},
      {"DirectX 9.0c", 9},
      {"DirectX 11.1", 11},
      {"DirectX 1234", std::nullopt},
      {"DirectX", std::nullopt},
      {"12", std::nullopt},
      {"Build 99.1", std::nullopt},
      {"DirectX x", std::nullopt},
  };
  for (const auto& d : directx) EXPECT_EQ(DirectXVersionOf(d.version), d.number) << d.version;
}

// The reading derives them once: the version and "Memory" for the report,
// the memory, the ids and the driver's version for each display device,
// nothing where a device's values do not read as such.
TEST(TypedValues, TheReadingKeepsThemForTheReportAndEachDisplayDevice) {
  const Reading read = InterpretReportBytes(
      Section("System Information",
              "  DirectX Version: DirectX 9.0c (4.09.0000.0904)\n         Memory: 2048MB RAM\n") +
          Section("Display Devices",
                  "        Card name: A\n        Vendor ID: 0x10DE\n        Device ID: 0x1C03\n"
                  " Dedicated Memory: 6052 MB\n   Driver Version: 8.17.0010.1129 (English)\n\n"
                  "        Card name: B\n Dedicated Memory: n/a\n   Driver Version: Unknown\n"),
      CodePageChoice::Auto());
  EXPECT_EQ(read.numbers.directx_version, 9u);
  EXPECT_EQ(read.numbers.memory_mb, 2048u);
  const std::vector<DisplayNumbers>& devices =
      read.Facts(FactSectionId::kDisplayDevices).display_numbers;
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0].dedicated_memory_mb, 6052u);
  EXPECT_EQ(devices[0].vendor_id, 0x10DEu);
  EXPECT_EQ(devices[0].device_id, 0x1C03u);
  EXPECT_EQ(read.Text(devices[0].driver_version), "8.17.0010.1129");
  EXPECT_EQ(devices[1].dedicated_memory_mb, std::nullopt);
  EXPECT_EQ(devices[1].vendor_id, std::nullopt);
  EXPECT_TRUE(devices[1].driver_version.empty());
}

TEST(ReportDates, TheReportsOwnTimeIsMonthFirst) {
  const struct {
    std::string value;
    std::string iso;
  } cases[] = {
      {"9/24/2024, 07:59:11", "2024-09-24T07:59:11"},
      {"12/14/2014, 9:17:25", "2014-12-14T09:17:25"},
      {"13/24/2024, 07:59:11", ""},
      {"9/24/2024 07:59:11", ""},
      {"9/24/24, 07:59:11", ""},
      {"9/24/2024, 07:59", ""},
      {"9/24/2024, 25:00:00", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(IsoTime(ReadReportTime(c.value)), c.iso);
    // The reading's own time, read once from its System Information.
    const Reading read = InterpretReportBytes(
        Section("System Information", "Time of this report: " + c.value + "\n"));
    EXPECT_EQ(IsoTime(read.report_time), c.iso);
  }
}

// A driver date's order of day and month, settled by the report itself.
TEST(ReportDates, DriverDatesWhereTheReportSettlesThem) {
  auto dates = [](const std::vector<std::string>& written) {
    std::string cards;
    for (const std::string& date : written) {
      cards += "Card name: C\nDriver Date/Size: " + date + ", 1 bytes\n\n";
    }
    const Reading result =
        InterpretReportBytes(Section("Display Devices", cards), CodePageChoice::Auto());
    const DriverDates settled(result);
    const std::vector<CalendarDate>& derived =
        result.Facts(FactSectionId::kDisplayDevices).driver_dates;
    EXPECT_EQ(derived.size(), result.Objects(FactSectionId::kDisplayDevices));
    std::vector<std::string> iso;
    for (size_t i = 0; i < result.Objects(FactSectionId::kDisplayDevices); ++i) {
      const CalendarDate date = settled.Of(FactSectionId::kDisplayDevices,
                                           result.Object(FactSectionId::kDisplayDevices, i));
      // The reading settled the same date once, when the report ended.
      EXPECT_EQ(i < derived.size() ? IsoDate(derived[i]) : "?", IsoDate(date)) << i;
      iso.push_back(IsoDate(date));
    }
    return iso;
  };
  using Dates = std::vector<std::string>;
  EXPECT_EQ(dates({"2022/6/23 \xC9\xCF\xCE\xE7 08:00:00"}), Dates{"2022-06-23"}) << "year first";
  EXPECT_EQ(dates({"2026-05-05 9:00:00"}), Dates{"2026-05-05"});
  EXPECT_EQ(dates({"20.11.2024 7:00:00"}), Dates{"2024-11-20"}) << "a day above 12";
  EXPECT_EQ(dates({"2/28/2019 6:00:00 PM"}), Dates{"2019-02-28"}) << "a day above 12, second";
  EXPECT_EQ(dates({"06/05/2024 21:00:00", "21/02/2023 21:00:00"}),
            (Dates{"2024-05-06", "2023-02-21"}))
      << "another date of the same shape settles it";
  EXPECT_EQ(dates({"06/05/2024 21:00:00"}), Dates{""}) << "nothing settles it";
  EXPECT_EQ(dates({"06/05/2024", "21.02.2023"}), (Dates{"", "2023-02-21"}))
      << "another shape settles nothing";
  EXPECT_EQ(dates({"06/05/2024", "21/02/2023", "02/21/2023"}), (Dates{"", "", ""}))
      << "dates that disagree settle nothing";
  EXPECT_EQ(dates({"21/06/21 03:00:00"}), Dates{"2021-06-21"}) << "a two-digit year";
  EXPECT_EQ(dates({"11/04/2021 07:00:00 p. m.", "28/01/2021 07:00:00 p. m."}),
            (Dates{"2021-04-11", "2021-01-28"}))
      << "the afternoon's words of the locale";
  EXPECT_EQ(dates({"31/02/2023", "2023/13/01", ", 0 bytes", "Unknown"}), (Dates{"", "", "", ""}))
      << "no such day, a month above 12, or no date";
  EXPECT_EQ(dates({std::string(200, '9') + "/1/2023", "1/1/" + std::string(200, '1')}),
            (Dates{"", ""}))
      << "a number of 200 digits";
}

// Written by hand from the files (grep and reading), not by the code under
// test: per report, the error reports, the first one's event and P1, the
// drives and the first drive's free space, the DirectInput devices that
// have a name, the report's time, and one driver date the report settles.
struct HandRead {
  const char* file;
  size_t error_reports;
  const char* first_event;
  const char* first_p1;
  size_t drives;
  const char* first_free_gb;
  size_t named_input_devices;
  const char* report_time;
  const char* first_card_date;
};

constexpr HandRead kHandRead[] = {
    {"02-vista-cp932-ja.txt", 0, "", "", 3, "116.4", 2, "2017-07-06T21:36:17", "2013-04-30"},
    {"03-win7-ascii.txt", 0, "", "", 2, "29.4", 8, "2014-12-14T09:17:25", "2014-04-17"},
    {"09-win81-ansi1252.txt", 10, "PnPDriverNotFound", "x64", 6, "55.8", 2, "2015-03-22T19:19:46",
     "2014-10-03"},
    {"10-win10-ascii.txt", 10, "APPCRASH", "Fallout76.exe", 4, "178.7", 12, "2018-11-27T22:20:24",
     "2018-11-15"},
    {"17-win10-ansi1251-ru.txt", 10, "StoreAgentScanForUpdatesFailure0", "Update;", 2, "10.2", 4,
     "2026-05-18T16:06:47", "2024-11-20"},
    {"22-win10-gbk-zh.txt", 10, "AppHangTransient", "cstrike.exe", 3, "46.2", 2,
     "2019-01-29T14:40:13", "2018-09-05"},
    {"27-win11-ansi1252-pt.txt", 10, "APPCRASH", "InstalledPackagesAgent.exe", 2, "367.7", 23,
     "2024-08-30T04:45:14", "2024-05-06"},
    {"30-win11-ansi1252-fr.txt", 10, "LiveKernelEvent", "141", 1, "660.3", 7, "2025-10-31T18:45:07",
     "2023-08-07"},
    {"33-win11-cp932-ja.txt", 10, "RADAR_PRE_LEAK_64", "NeeView.exe", 3, "84.2", 12,
     "2025-08-31T21:26:54", "2025-08-21"},
    {"36-win11-cp949-ko.txt", 10, "LiveKernelEvent", "144", 1, "461.3", 11, "2026-05-23T05:10:19",
     "2026-05-05"},
};

TEST(RealReports, TheRestOfTheReportAsData) {
  int read = 0;
  for (const HandRead& hand : kHandRead) {
    const std::string bytes = test::RealReportBytes(hand.file);
    if (bytes.empty()) continue;
    ++read;
    SCOPED_TRACE(hand.file);
    const Reading result = InterpretReportBytes(bytes, CodePageChoice::Auto());

    const FactSectionId records = FactSectionId::kErrorReports;
    EXPECT_EQ(result.Objects(records), hand.error_reports);
    if (result.Objects(records) > 0) {
      const ErrorReportFields first = ErrorReportOf(result.Object(records, 0));
      EXPECT_EQ(result.Text(first.event), hand.first_event);
      EXPECT_EQ(result.Text(first.p[0]), hand.first_p1);
      const ErrorReportFields& derived = result.Facts(records).error_reports.at(0);
      EXPECT_EQ(result.Text(derived.event), hand.first_event);
      EXPECT_EQ(result.Text(derived.p[0]), hand.first_p1);
    }

    const FactSectionId drives = FactSectionId::kDrives;
    EXPECT_EQ(result.Objects(drives), hand.drives);
    ASSERT_GT(result.Objects(drives), 0u);
    EXPECT_EQ(GigabytesOf(result.Object(drives, 0).Find("Free Space").value_or("")),
              hand.first_free_gb);
    // "Free Space" is the first of the drives' size labels.
    EXPECT_EQ(result.Text(result.Facts(drives).sizes.at(0)), hand.first_free_gb);

    const FactSectionId inputs = FactSectionId::kDirectInputDevices;
    size_t named = 0;
    for (size_t i = 0; i < result.Objects(inputs); ++i) {
      named += result.Object(inputs, i).Find("Device Name") ? 1 : 0;
    }
    EXPECT_EQ(named, hand.named_input_devices);

    ASSERT_GT(result.Objects(FactSectionId::kSystem), 0u);
    EXPECT_EQ(
        IsoTime(ReadReportTime(
            result.Object(FactSectionId::kSystem, 0).Find("Time of this report").value_or(""))),
        hand.report_time);
    EXPECT_EQ(IsoTime(result.report_time), hand.report_time);

    const FactSectionId cards = FactSectionId::kDisplayDevices;
    ASSERT_GT(result.Objects(cards), 0u);
    EXPECT_EQ(IsoDate(DriverDates(result).Of(cards, result.Object(cards, 0))),
              hand.first_card_date);
    EXPECT_EQ(IsoDate(result.Facts(cards).driver_dates.at(0)), hand.first_card_date);
  }
  if (read == 0) GTEST_SKIP() << "no real reports";
}

// What no report holds gets a defined result, in about linear time.
TEST(ReportSections, HostileInputGetsADefinedResult) {
  std::string many = "Windows Error Reporting:\n";
  for (int i = 0; i < 100000; ++i) many += "+++ WER1 +++:\nNo Data\n";
  const Reading records = InterpretReportBytes(Section("Diagnostics", many));
  EXPECT_EQ(records.Objects(FactSectionId::kErrorReports), 100000u);
  EXPECT_EQ(records.Facts(FactSectionId::kErrorReports).error_reports.size(), 100000u);

  const std::string long_p =
      "+++ WER0 +++:\nb, type 1\nEvent Name: APPCRASH\nP1: " + std::string(10 << 20, 'x') + "\n";
  const Reading long_read = InterpretReportBytes(Section("Diagnostics", long_p));
  EXPECT_EQ(ErrorReportOf(long_read.Object(FactSectionId::kErrorReports, 0)).p[0].size,
            size_t{10} << 20);

  // A device 10,000 levels deep, below a hub.
  std::string deep = "+ Root\n";
  for (int level = 1; level < 10000; ++level) deep += "| ";
  deep += "+-+ Deep Hub\n";
  const Reading tree = InterpretReportBytes(Section("USB Devices", deep));
  const SectionFacts& devices = tree.Facts(FactSectionId::kUsbDevices);
  ASSERT_EQ(devices.objects.size(), 2u);
  ASSERT_EQ(devices.usb_depths.size(), 2u);
  EXPECT_EQ(devices.usb_depths[1], 10000u);
}

}  // namespace
}  // namespace quelmora
