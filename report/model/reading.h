// The reading of one report: what every output shows, and only views. Its
// text is UTF-8, in one arena (text_arena.h); everything else is small
// values that point into it: a fact is a label's number and a span, an
// object (a device, or a whole section) a range of its section's facts, an
// entry of a list its span. What is derived from the text (dates, sizes,
// an error report's keys) is computed once, when the report has ended
// (derived.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "report/encoding/decode.h"
#include "report/model/block_list.h"
#include "report/model/derived.h"
#include "report/model/device_groups.h"
#include "report/model/finding.h"
#include "report/model/label_table.h"
#include "report/model/section_table.h"
#include "report/model/text_arena.h"
#include "report/model/verdict.h"

namespace quelmora {

// One "label: value" line of a report, with the lines that continue it.
// Each label is there once in an object: a label that comes again in the
// same object is kept as "label #2", "label #3", ... ("#2" for the empty
// label that holds a line without one; docs/report-facts.md).
struct Fact {
  LabelId label = 0;
  Span value;
};

// An object's facts: `count` of its section's facts from `first`.
struct ObjectRange {
  std::uint32_t first = 0;
  std::uint32_t count = 0;
};

// An entry of a numbered list: the line as captured and tidied, its name
// before the first comma and its fields after it.
struct ListEntry {
  static constexpr std::uint32_t kNoComma = UINT32_MAX;
  Span line;
  std::uint32_t comma = kNoComma;  // where the first comma is in the line

  bool has_fields() const { return comma != kNoComma; }
  Span name() const { return has_fields() ? Span{line.at, comma} : line; }
  Span fields() const {
    return has_fields() ? Span{line.at + comma + 1, line.size - comma - 1} : Span{};
  }
};

// A category of a section of categories ("Video Capture Sources" of
// "DirectShow Filters"): its heading without its colon, and its entries,
// `count` of the section's entries from `first`.
struct EntryCategory {
  Span heading;
  std::uint32_t first = 0;
  std::uint32_t count = 0;
};

// A section read as facts: whether the report had it (even with nothing in
// it), its objects, and what the reading derived from each of them, where
// its row in the section table asks for it.
struct SectionFacts {
  bool found = false;
  BlockList<Fact> facts;
  BlockList<ObjectRange> objects;
  // A device's driver date, where its order is settled (date_labels).
  std::vector<CalendarDate> driver_dates;
  // For each object, a size of each of the row's size_labels in GB as
  // decimal digits ("205.9"), empty where there is none.
  std::vector<Span> sizes;
  // A USB device's depth in the tree (0 for a root hub); kNoUsbDepth for
  // the lines before the first device.
  static constexpr std::uint64_t kNoUsbDepth = UINT64_MAX;
  BlockList<std::uint64_t> usb_depths;
  std::vector<ErrorReportFields> error_reports;
  // A section of categories: its categories in report order, and their
  // entries, one a line, as written (a name, then fields after commas).
  BlockList<EntryCategory> categories;
  BlockList<ListEntry> entries;
  // For each display device, its memory, ids and driver version, typed.
  std::vector<DisplayNumbers> display_numbers;
};

// One of the window's lists: its lines as captured (the debug levels, the
// input devices), or for a numbered one its entries.
struct WindowList {
  BlockList<Span> lines;
  BlockList<ListEntry> entries;
};

class ObjectView;

struct Reading {
  TextArena text;
  LabelTable labels;
  // Empty when no line gave a version: the report counts as failed and
  // every list is empty too.
  Span version;
  std::array<WindowList, kListCount> lists;
  // Read from the whole text, whether or not a version was found.
  std::array<SectionFacts, kFactSectionCount> sections;
  // "Time of this report", where it reads as one.
  ReportTime report_time;
  // The DirectX version and the memory as numbers, where they read as such.
  SystemNumbers numbers;
  // What a desk would act on, found by the rules of report/meaning/findings.h
  // when the report has ended, from the facts and what is derived of them:
  // the most severe first, then in the table's order, then in report order.
  std::vector<Finding> findings;
  // Which devices are one card, the default sound devices, which
  // DirectInput devices are one device and which are mice and keyboards
  // (report/meaning/device_groups.h), when the report has ended.
  GroupedDevices devices;
  // Whether the text holds a whole report, a part of one, or none.
  ReportVerdict verdict;
  // How the text was decoded; none for a file whose text was not read.
  TextEncoding read_as;

  bool ok() const { return !version.empty(); }
  std::string_view Text(Span span) const { return text.View(span); }
  std::string_view Version() const { return Text(version); }
  std::string_view Label(LabelId label) const { return Text(labels[label]); }

  const SectionFacts& Facts(FactSectionId id) const { return sections[id.index]; }
  bool Found(FactSectionId id) const { return Facts(id).found; }
  size_t Objects(FactSectionId id) const { return Facts(id).objects.size(); }
  ObjectView Object(FactSectionId id, size_t index) const;
};

// The facts of one object, in report order.
class ObjectView {
 public:
  ObjectView(const Reading& reading, const SectionFacts& section, ObjectRange range)
      : reading_(&reading), section_(&section), range_(range) {}

  size_t size() const { return range_.count; }
  bool empty() const { return range_.count == 0; }
  const Fact& operator[](size_t index) const { return section_->facts[range_.first + index]; }
  std::string_view Label(size_t index) const { return reading_->Label((*this)[index].label); }
  std::string_view Value(size_t index) const { return reading_->Text((*this)[index].value); }
  // The value of `label`, or nothing when the object has no such label.
  std::optional<std::string_view> Find(std::string_view label) const;
  std::optional<std::string_view> Find(LabelId label) const;
  // The value of `label` trimmed, or empty.
  std::string_view ValueOf(std::string_view label) const;

 private:
  const Reading* reading_;
  const SectionFacts* section_;
  ObjectRange range_;
};

inline ObjectView Reading::Object(FactSectionId id, size_t index) const {
  const SectionFacts& section = Facts(id);
  return ObjectView(*this, section, section.objects[index]);
}

}  // namespace quelmora
