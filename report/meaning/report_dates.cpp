#include "report/meaning/report_dates.h"

#include "report/base/text.h"

namespace quelmora {

namespace {

constexpr std::string_view kSeparators = "/.-";

// A date's three numbers as written, and how.
struct WrittenDate {
  int fields[3] = {};
  int digits[3] = {};
  char separator = 0;
  bool ok = false;
  bool year_first() const { return digits[0] == 4; }
};

// The first word of a value ("20.11.2024" of "20.11.2024 7:00:00, 1790616
// bytes"), read as three numbers of at most four digits between one kind of
// separator.
WrittenDate ReadDate(std::string_view value) {
  WrittenDate date;
  const std::string_view text = Trim(value);
  size_t at = 0;
  for (int f = 0; f < 3; ++f) {
    if (f > 0) {
      if (at >= text.size()) return date;
      if (f == 1) {
        if (kSeparators.find(text[at]) == std::string_view::npos) return date;
        date.separator = text[at];
      } else if (text[at] != date.separator) {
        return date;
      }
      ++at;
    }
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      if (++date.digits[f] > 4) return date;
      date.fields[f] = date.fields[f] * 10 + (text[at] - '0');
      ++at;
    }
    if (date.digits[f] == 0) return date;
  }
  // The date is a word of its own.
  if (at < text.size() && !IsBlankChar(text[at]) && text[at] != ',') return date;
  const bool year_first = date.digits[0] == 4 && date.digits[1] <= 2 && date.digits[2] <= 2;
  const bool year_last =
      date.digits[0] <= 2 && date.digits[1] <= 2 && (date.digits[2] == 4 || date.digits[2] == 2);
  date.ok = year_first || year_last;
  return date;
}

// A two-digit year as Windows reads one by default: 1930 to 2029.
int FullYear(int year, int digits) {
  if (digits == 4) return year;
  return year < 30 ? 2000 + year : 1900 + year;
}

CalendarDate Iso(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return {};
  constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (day > kDays[month - 1] || (month == 2 && day == 29 && !leap)) return {};
  return {static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month),
          static_cast<std::uint8_t>(day)};
}

CalendarDate IsoOf(const WrittenDate& date, bool day_first) {
  if (!date.ok) return {};
  if (date.year_first()) return Iso(date.fields[0], date.fields[1], date.fields[2]);
  const int year = FullYear(date.fields[2], date.digits[2]);
  return day_first ? Iso(year, date.fields[1], date.fields[0])
                   : Iso(year, date.fields[0], date.fields[1]);
}

// The value of the first of a section's date labels that a device has.
std::string_view DateValue(const ReportSection& section, const ObjectView& device) {
  for (const std::string_view label : section.date_labels) {
    if (label.empty()) break;
    if (const auto value = device.Find(label)) return *value;
  }
  return {};
}

}  // namespace

ReportTime ReadReportTime(std::string_view value) {
  // "9/24/2024, 07:59:11": the date, a comma, the time.
  const std::string_view text = Trim(value);
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return {};
  const WrittenDate date = ReadDate(text.substr(0, comma));
  if (!date.ok || date.year_first() || date.separator != '/' || date.digits[2] != 4) return {};
  const CalendarDate day = IsoOf(date, false);
  const std::string_view time = Trim(text.substr(comma + 1));
  int parts[3] = {};
  size_t at = 0;
  for (int p = 0; p < 3; ++p) {
    if (p > 0) {
      if (at >= time.size() || time[at] != ':') return {};
      ++at;
    }
    int digits = 0;
    for (; at < time.size() && time[at] >= '0' && time[at] <= '9'; ++at) {
      if (++digits > 2) return {};
      parts[p] = parts[p] * 10 + (time[at] - '0');
    }
    if (digits == 0) return {};
  }
  if (at != time.size() || !day.known() || parts[0] > 23 || parts[1] > 59 || parts[2] > 60) {
    return {};
  }
  return {day, static_cast<std::uint8_t>(parts[0]), static_cast<std::uint8_t>(parts[1]),
          static_cast<std::uint8_t>(parts[2])};
}

size_t DriverDates::ShapeIndex(char separator) {
  return kSeparators.find(separator);
}

DriverDates::DriverDates(const Reading& reading) {
  // Every locale date of the report, by its shape: which of its first two
  // numbers ever goes above 12.
  for (size_t s = 0; s < kFactSectionCount; ++s) {
    const ReportSection& section = *kFactSections[s];
    if (section.date_labels.front().empty() || section.dates_in_english) continue;
    const FactSectionId id{static_cast<std::uint8_t>(s)};
    for (size_t i = 0; i < reading.Objects(id); ++i) {
      const WrittenDate date = ReadDate(DateValue(section, reading.Object(id, i)));
      if (!date.ok || date.year_first()) continue;
      Order& order = year_last_[ShapeIndex(date.separator)];
      const Order seen = date.fields[0] > 12   ? Order::kDayFirst
                         : date.fields[1] > 12 ? Order::kMonthFirst
                                               : Order::kUnknown;
      if (seen == Order::kUnknown || order == seen) continue;
      order = order == Order::kUnknown ? seen : Order::kConflict;
    }
  }
}

CalendarDate DriverDates::Of(FactSectionId id, const ObjectView& device) const {
  const ReportSection& section = FactSection(id);
  if (section.date_labels.front().empty()) return {};
  const WrittenDate date = ReadDate(DateValue(section, device));
  if (!date.ok) return {};
  if (date.year_first()) return IsoOf(date, false);
  if (section.dates_in_english) return IsoOf(date, false);
  switch (year_last_[ShapeIndex(date.separator)]) {
    case Order::kDayFirst:
      return IsoOf(date, true);
    case Order::kMonthFirst:
      return IsoOf(date, false);
    case Order::kUnknown:
    case Order::kConflict:
      break;
  }
  return {};
}

}  // namespace quelmora
