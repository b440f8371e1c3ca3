// Dates a script can sort. A report writes its drivers' dates in one of two
// ways, by the tool that wrote it and the kind of field: month first in
// English ("2/10/2010", a driver file's date; every date of DxDiag 6), or
// in the locale of the machine ("20.11.2024", "2022/6/23 上午",
// "06/05/2024"). Only the report itself settles which of two small numbers
// of a locale's date is the day: a year first, or a number above 12 in
// that date or in another date of the report written the same way. Where
// it cannot, the date stays as written only; the language is never taken
// for a rule, and no date after the report's own time is given.
// docs/report-facts.md lists the rules and the real reports that show them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "report/model/reading.h"

namespace quelmora {

// The labels of System Information the dates are read by: the report's
// own time, and the tool that wrote it.
inline constexpr std::string_view kReportTimeLabel = "Time of this report";
inline constexpr std::string_view kDxDiagVersionLabel = "DxDiag Version";

// The report's own time, "Time of this report", which every report writes
// month first ("9/24/2024, 07:59:11"); none when the value is not such a
// time.
ReportTime ReadReportTime(std::string_view value);

// How the dates of one shape (a separator, the year last) are ordered.
enum class DateOrder : std::uint8_t { kUnknown, kDayFirst, kMonthFirst, kConflict };

// The driver dates of one report, their order settled once for all of it.
class DriverDates {
 public:
  explicit DriverDates(const Reading& reading);

  // A device's driver date, from the first of its section's date labels it
  // has; none when it has none, its order is not settled, or it is after
  // the report's own time (the reading's report_time, derived first). The
  // device's date is read again.
  CalendarDate Of(FactSectionId section, const ObjectView& device) const;
  // The driver dates of a section's objects, in order, as Of gives them,
  // each read once; taken, they are no longer here.
  std::vector<CalendarDate> Take(FactSectionId section) { return std::move(dates_[section.index]); }

 private:
  using Orders = std::array<DateOrder, 3>;  // by separator: '/', '.', '-'
  DateOrder OrderOf(FactSectionId section, char separator) const;

  // Which orders a section's dates follow: its own (kFactSectionCount and
  // beyond are no section's), or those of the locale, shared by every
  // section written in it.
  static constexpr size_t kLocale = kFactSectionCount;
  std::array<std::uint8_t, kFactSectionCount> orders_of_{};
  std::array<Orders, kFactSectionCount + 1> orders_{};
  CalendarDate report_day_;
  std::array<std::vector<CalendarDate>, kFactSectionCount> dates_;
};

}  // namespace quelmora
