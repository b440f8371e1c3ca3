// What the reading derives from a report's text, typed, once: when the
// report has ended, from the sections it read. Every output reads these;
// none reads the text again for them (report/meaning/derived_values.h
// computes them, docs/report-facts.md states the rules).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "report/model/text_arena.h"

namespace quelmora {

// A date; a year of 0 when there is none.
struct CalendarDate {
  std::uint16_t year = 0;
  std::uint8_t month = 0;
  std::uint8_t day = 0;
  constexpr bool known() const { return year != 0; }
  constexpr bool operator==(const CalendarDate&) const = default;
};

// "2024-11-20"; empty for none.
std::string IsoDate(CalendarDate date);

// The report's own time, as local time.
struct ReportTime {
  CalendarDate date;
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  std::uint8_t second = 0;
  constexpr bool known() const { return date.known(); }
};

// "2024-09-24T07:59:11"; empty for none.
std::string IsoTime(const ReportTime& time);

// What kind of trouble an error report tells of.
enum class EventKind : std::uint8_t { kOther, kCrash, kHang, kKernel };

// "crash", "hang", "kernel", "other".
std::string_view EventKindKey(EventKind kind);

// The names of an event's parameters, P1 first, empty where a parameter
// has no name.
using ParameterNames = std::array<std::string_view, 10>;

// The label of our own that an error report's object starts with.
inline constexpr std::string_view kRecordLabel = "record";

// An error report's own keys: its record ("WER0"), its event ("APPCRASH";
// empty for "No Data"), the bucket's type, P1 to P10, the names of the
// parameters where its event's signature is known (null where not), what
// it is about (the program that crashed or hung, a Store app's package
// name, a kernel event's code; empty where its event does not say), and a
// few words for a desk ("APPCRASH Game.exe in Game.exe (c0000005)").
struct ErrorReportFields {
  Span record;
  Span event;
  Span type;
  EventKind kind = EventKind::kOther;
  std::array<Span, 10> p{};
  const ParameterNames* names = nullptr;
  Span subject;
  Span words;
};

// What a desk filters a report on, typed: the DirectX version's major
// number (12 of "DirectX 12", 9 of "DirectX 9.0c"), from the version that
// the window shows, and System Information's "Memory" in MB.
struct SystemNumbers {
  std::optional<std::uint32_t> directx_version;
  std::optional<std::uint64_t> memory_mb;
};

// What a desk filters a display device on, typed: its "Dedicated Memory"
// in MB, its "Vendor ID" and "Device ID" as numbers, and its "Driver
// Version" without the language in brackets after it (empty where the
// value is no version of digits and dots).
struct DisplayNumbers {
  std::optional<std::uint64_t> dedicated_memory_mb;
  std::optional<std::uint32_t> vendor_id;
  std::optional<std::uint32_t> device_id;
  Span driver_version;
};

}  // namespace quelmora
