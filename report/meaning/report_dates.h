// Dates a script can sort. A report writes its drivers' dates in the
// locale of the machine ("20.11.2024", "2022/6/23 上午", "06/05/2024"), and
// only the report itself can settle which of two small numbers is the day:
// a year first, or a number above 12 in that date or in another driver date
// of the same report written the same way. Where it cannot, the date stays
// as written only; the language is never taken for a rule.
// docs/report-facts.md lists the rules and what the real reports show.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "report/model/reading.h"

namespace quelmora {

// The report's own time, "Time of this report", which every report writes
// month first ("9/24/2024, 07:59:11"); none when the value is not such a
// time.
ReportTime ReadReportTime(std::string_view value);

// The driver dates of one report, their order settled once for all of it.
class DriverDates {
 public:
  explicit DriverDates(const Reading& reading);

  // A device's driver date, from the first of its section's date labels it
  // has; none when it has none or its order is not settled.
  CalendarDate Of(FactSectionId section, const ObjectView& device) const;

 private:
  // How the dates of one shape (a separator, the year last) are ordered.
  enum class Order : std::uint8_t { kUnknown, kDayFirst, kMonthFirst, kConflict };
  static size_t ShapeIndex(char separator);
  std::array<Order, 3> year_last_{};  // by separator: '/', '.', '-'
};

}  // namespace quelmora
