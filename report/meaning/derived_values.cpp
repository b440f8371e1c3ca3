/*
 * Fills a finished reading with values worked out from its facts. Numbers for the whole report
 * come first, then one pass over the fact sections, where a section's table row or its id decides
 * what it gets. Display numbers and error reports are pushed once per object, so they share the
 * objects' indexes. Device groups and findings come last. Text built on the way goes through the
 * writer's Keep, and the reading holds what that returns.
 */
#include "report/meaning/derived_values.h"

#include <string>

#include "report/meaning/device_groups.h"
#include "report/meaning/error_reports.h"
#include "report/meaning/findings.h"
#include "report/meaning/report_dates.h"
#include "report/meaning/sizes.h"
#include "report/meaning/typed_values.h"

namespace quelmora {

namespace {

constexpr std::string_view kMemoryLabel = "Memory";

DisplayNumbers DisplayNumbersOf(const ObjectView& device, ReadingWriter& writer) {
  DisplayNumbers numbers;
  if (const auto memory = device.Find("Dedicated Memory")) {
    numbers.dedicated_memory_mb = MegabytesOf(*memory);
  }
  if (const auto vendor = device.Find("Vendor ID")) numbers.vendor_id = PciIdOf(*vendor);
  if (const auto id = device.Find("Device ID")) numbers.device_id = PciIdOf(*id);
  if (const auto version = device.Find("Driver Version")) {
    if (const std::string_view plain = DriverVersionOf(*version); !plain.empty()) {
      numbers.driver_version = writer.Keep(plain);
    }
  }
  return numbers;
}

// Labels fill the array from the front, and the first empty one ends them: {"A", "B", "", "C"}
// counts 2.
size_t CountOf(const Labels& labels) {
  size_t count = 0;
  while (count < labels.size() && !labels[count].empty()) ++count;
  return count;
}

}  // namespace

void DeriveValues(ReadingWriter& writer) {
  Reading& reading = writer.reading();
  // Object 0 may be asked for only when the section has one.
  if (reading.Objects(FactSectionId::kSystem) > 0) {
    if (const auto time = reading.Object(FactSectionId::kSystem, 0).Find(kReportTimeLabel)) {
      reading.report_time = ReadReportTime(*time);
    }
    if (const auto memory = reading.Object(FactSectionId::kSystem, 0).Find(kMemoryLabel)) {
      reading.numbers.memory_mb = MegabytesOf(*memory);
    }
  }
  reading.numbers.directx_version = DirectXVersionOf(reading.Version());
  DriverDates dates(reading);
  for (size_t s = 0; s < kFactSectionCount; ++s) {
    const FactSectionId id{static_cast<std::uint8_t>(s)};
    const ReportSection& row = FactSection(id);
    SectionFacts& section = writer.Facts(id);
    const size_t objects = section.objects.size();
    if (!row.date_labels.front().empty()) {
      section.driver_dates = dates.Take(id);
    }
    if (const size_t sizes = CountOf(row.size_labels); sizes > 0) {
      section.sizes.reserve(objects * sizes);
      for (size_t i = 0; i < objects; ++i) {
        const ObjectView device = reading.Object(id, i);
        for (size_t k = 0; k < sizes; ++k) {
          const auto value = device.Find(row.size_labels[k]);
          // A missing label still takes a slot, so size k of object i stays at i * sizes + k: with
          // 2 sizes, object 3's second is at 7.
          section.sizes.push_back(value ? writer.Keep(GigabytesOf(*value)) : Span());
        }
      }
    }
    if (id == FactSectionId::kDisplayDevices) {
      section.display_numbers.reserve(objects);
      for (size_t i = 0; i < objects; ++i) {
        section.display_numbers.push_back(DisplayNumbersOf(reading.Object(id, i), writer));
      }
    }
    if (row.shape == SectionShape::kErrorReports) {
      section.error_reports.reserve(objects);
      for (size_t i = 0; i < objects; ++i) {
        ErrorReportFields report = ErrorReportOf(reading.Object(id, i));
        // The words are built from the fields just read, such as "APPCRASH a.exe in b.dll
        // (c0000005)".
        report.words = writer.Keep(DescribeErrorReport(report, reading));
        section.error_reports.push_back(report);
      }
    }
  }
  // Grouping reads the report's labels, not the values derived above, and replaces reading.devices
  // whole.
  DeriveDeviceGroups(writer);
  // What a desk would act on, from all of the above.
  DeriveFindings(writer);
}

}  // namespace quelmora
