#include "report/meaning/report_dates.h"

#include <optional>
#include <tuple>

#include "report/base/text.h"

namespace quelmora {

namespace {

constexpr std::string_view kSeparators = "/.-";

// The marks a locale writes after a year, a month and a day, year first
// ("2024年8月14日", "2024년 8월 14일").
constexpr std::string_view kMarks[3][2] = {
    {"\xE5\xB9\xB4", "\xEB\x85\x84"},  // 年, 년
    {"\xE6\x9C\x88", "\xEC\x9B\x94"},  // 月, 월
    {"\xE6\x97\xA5", "\xEC\x9D\xBC"},  // 日, 일
};

// A date's three numbers as written, and how.
struct WrittenDate {
  int fields[3] = {};
  int digits[3] = {};
  char separator = 0;  // none for a date of marks
  bool ok = false;
  bool year_first() const { return digits[0] == 4; }
};

// Where a date starts after a word without digits and the blanks after it
// (a weekday, "Вс 26.01.2025"); 0 when the text starts otherwise.
size_t AfterWeekday(std::string_view text) {
  if (text.empty() || IsDigit(text[0])) return 0;
  size_t at = 0;
  for (; at < text.size() && !IsBlankChar(text[at]); ++at) {
    if (IsDigit(text[at])) return 0;
  }
  if (at == text.size()) return 0;
  while (at < text.size() && IsBlankChar(text[at])) ++at;
  return at;
}

// The length of the mark of `field` at `at`, or 0.
size_t MarkAt(std::string_view text, size_t at, int field) {
  for (const std::string_view mark : kMarks[field]) {
    if (text.substr(at, mark.size()) == mark) return mark.size();
  }
  return 0;
}

size_t SkipSpaces(std::string_view text, size_t at) {
  while (at < text.size() && text[at] == ' ') ++at;
  return at;
}

// The first word of a value ("20.11.2024" of "20.11.2024 7:00:00, 1790616
// bytes"), read as three numbers of at most four digits between one kind of
// separator. With `forms`, also as the locales write them beside that: a
// weekday before it, spaces after each separator and a point after the
// last number ("2024. 02. 20."), or a year, a month and a day each with
// its mark.
WrittenDate ReadDate(std::string_view value, bool forms) {
  WrittenDate date;
  const std::string_view text = Trim(value);
  size_t at = forms ? AfterWeekday(text) : 0;
  bool marked = false;
  for (int f = 0; f < 3; ++f) {
    while (at < text.size() && IsDigit(text[at])) {
      if (++date.digits[f] > 4) return date;
      date.fields[f] = date.fields[f] * 10 + (text[at] - '0');
      ++at;
    }
    if (date.digits[f] == 0) return date;
    if (f == 0 && forms && MarkAt(text, at, 0) > 0) marked = true;
    if (marked) {
      const size_t mark = MarkAt(text, at, f);
      if (mark == 0) return date;
      at += mark;
      if (f < 2) at = SkipSpaces(text, at);
      continue;
    }
    if (f == 2) {
      if (forms && date.separator == '.' && at < text.size() && text[at] == '.') ++at;
      break;
    }
    if (at >= text.size()) return date;
    if (f == 0) {
      if (kSeparators.find(text[at]) == std::string_view::npos) return date;
      date.separator = text[at];
    } else if (text[at] != date.separator) {
      return date;
    }
    ++at;
    if (forms) at = SkipSpaces(text, at);
  }
  // The date is a word of its own.
  if (at < text.size() && !IsBlankChar(text[at]) && text[at] != ',') return date;
  const bool year_first = date.digits[0] == 4 && date.digits[1] <= 2 && date.digits[2] <= 2;
  const bool year_last =
      date.digits[0] <= 2 && date.digits[1] <= 2 && (date.digits[2] == 4 || date.digits[2] == 2);
  date.ok = year_first || (year_last && !marked);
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

bool After(CalendarDate date, CalendarDate other) {
  if (date.year != other.year) return date.year > other.year;
  if (date.month != other.month) return date.month > other.month;
  return date.day > other.day;
}

// The date of a driver file's line, "path, version (language), date time,
// size bytes" (or without its version): the part before the size.
std::string_view FileLineDate(std::string_view value) {
  const size_t last = value.rfind(',');
  if (last == std::string_view::npos || last == 0) return {};
  const size_t before = value.rfind(',', last - 1);
  if (before == std::string_view::npos) return {};
  return value.substr(before + 1, last - before - 1);
}

// The date of the first of a section's date labels that a device has, the
// labels by their names or, read for many devices, by their numbers.
std::string_view DateOf(const ReportSection& section, std::optional<std::string_view> value) {
  if (!value) return {};
  return section.date_in_file_line ? FileLineDate(*value) : *value;
}

std::string_view DateText(const ReportSection& section, const ObjectView& device) {
  for (const std::string_view label : section.date_labels) {
    if (label.empty()) break;
    if (const auto value = device.Find(label)) return DateOf(section, value);
  }
  return {};
}

std::string_view DateText(const ReportSection& section, const ObjectView& device,
                          const std::array<LabelId, std::tuple_size_v<Labels>>& labels) {
  for (const LabelId label : labels) {
    if (label == kNoLabel) continue;
    if (const auto value = device.Find(label)) return DateOf(section, value);
  }
  return {};
}

// A date as its order reads it; none after the report's own day.
CalendarDate Settled(const WrittenDate& date, DateOrder order, CalendarDate report_day) {
  if (!date.ok) return {};
  CalendarDate day;
  if (date.year_first()) {
    day = IsoOf(date, false);
  } else if (order == DateOrder::kDayFirst) {
    day = IsoOf(date, true);
  } else if (order == DateOrder::kMonthFirst) {
    day = IsoOf(date, false);
  }
  // A driver is never dated after the report that lists it.
  if (report_day.known() && After(day, report_day)) return {};
  return day;
}

}  // namespace

ReportTime ReadReportTime(std::string_view value) {
  // "9/24/2024, 07:59:11": the date, a comma, the time.
  const std::string_view text = Trim(value);
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return {};
  const WrittenDate date = ReadDate(text.substr(0, comma), false);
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
    for (; at < time.size() && IsDigit(time[at]); ++at) {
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

DriverDates::DriverDates(const Reading& reading) : report_day_(reading.report_time.date) {
  // The tool that wrote the report says how each section writes its dates.
  std::string_view version;
  if (reading.Objects(FactSectionId::kSystem) > 0) {
    version = reading.Object(FactSectionId::kSystem, 0).ValueOf(kDxDiagVersionLabel);
  }
  const ToolGeneration* generation = ToolGenerationOf(version);
  const std::uint32_t build = ToolBuildOf(version);
  // Every date of the report, read once; of those whose year is last, by
  // the orders they follow and their shape: which of the first two numbers
  // ever goes above 12.
  std::array<std::vector<WrittenDate>, kFactSectionCount> written;
  for (size_t s = 0; s < kFactSectionCount; ++s) {
    const ReportSection& section = *kFactSections[s];
    orders_of_[s] = static_cast<std::uint8_t>(s);
    if (section.date_labels.front().empty()) continue;
    bool month_first = section.dates_in_english;
    if (!month_first && generation) {
      switch (generation->dates) {
        case GenerationDates::kUnknown:
          break;
        case GenerationDates::kMonthFirst:
          month_first = true;
          break;
        case GenerationDates::kLocale:
          month_first = build != 0 && build < section.month_first_before_build;
          if (!month_first) orders_of_[s] = kLocale;
          break;
      }
    }
    Orders& orders = orders_[orders_of_[s]];
    // Written month first: unless a date of its own says otherwise.
    if (month_first) orders.fill(DateOrder::kMonthFirst);
    std::array<LabelId, std::tuple_size_v<Labels>> labels;
    for (size_t k = 0; k < labels.size(); ++k) {
      labels[k] = section.date_labels[k].empty()
                      ? kNoLabel
                      : reading.labels.Find(section.date_labels[k], reading.text);
    }
    const FactSectionId id{static_cast<std::uint8_t>(s)};
    written[s].reserve(reading.Objects(id));
    for (size_t i = 0; i < reading.Objects(id); ++i) {
      const WrittenDate date = ReadDate(DateText(section, reading.Object(id, i), labels), true);
      written[s].push_back(date);
      if (!date.ok || date.year_first()) continue;
      DateOrder& order = orders[kSeparators.find(date.separator)];
      const DateOrder seen = date.fields[0] > 12   ? DateOrder::kDayFirst
                             : date.fields[1] > 12 ? DateOrder::kMonthFirst
                                                   : DateOrder::kUnknown;
      if (seen == DateOrder::kUnknown || order == seen) continue;
      order = order == DateOrder::kUnknown ? seen : DateOrder::kConflict;
    }
  }
  // Then each date by the orders its report settled.
  for (size_t s = 0; s < kFactSectionCount; ++s) {
    const FactSectionId id{static_cast<std::uint8_t>(s)};
    dates_[s].reserve(written[s].size());
    for (const WrittenDate& date : written[s]) {
      dates_[s].push_back(Settled(date, OrderOf(id, date.separator), report_day_));
    }
  }
}

DateOrder DriverDates::OrderOf(FactSectionId id, char separator) const {
  const size_t shape = kSeparators.find(separator);
  return shape == std::string_view::npos ? DateOrder::kUnknown
                                         : orders_[orders_of_[id.index]][shape];
}

CalendarDate DriverDates::Of(FactSectionId id, const ObjectView& device) const {
  const ReportSection& section = FactSection(id);
  if (section.date_labels.front().empty()) return {};
  const WrittenDate date = ReadDate(DateText(section, device), true);
  return Settled(date, OrderOf(id, date.separator), report_day_);
}

}  // namespace quelmora
