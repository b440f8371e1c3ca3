// What changed between two readings of reports: the version, the labels
// of System Information and DxDiag Notes, the display, sound and sound
// capture devices matched by their names, and the entries of the five
// lists. docs/report-facts.md states the rules.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "report/interpret.h"

namespace quelmora {

// The parts of a report that are compared, in the order their changes are
// given.
enum class DiffPart : std::uint8_t {
  kVersion,
  kSystem,
  kNotes,
  kDisplayDevices,
  kSoundDevices,
  kSoundCaptureDevices,
  kDebugLevels,
  kInputDevices,
  kDirectShowFilters,
  kVideoCompressors,
  kAudioCompressors,
};

// report-dump's JSON key of a part: "version", "system", "display_devices",
// "directshow_filters", ...
std::string_view DiffPartKey(DiffPart part);

enum class ChangeKind : std::uint8_t { kChanged, kAdded, kRemoved };

struct ReportChange {
  DiffPart part;
  ChangeKind kind;
  // The device's name ("Card name", "Description"), for a device part.
  std::u16string device;
  // The label of a fact, or the name of a list's entry; empty for the
  // version and for a whole device added or removed.
  std::u16string label;
  // The value before and after; the one a removal or an addition lacks is
  // empty.
  std::u16string old_value;
  std::u16string new_value;

  bool operator==(const ReportChange&) const = default;
};

// The labels of System Information that change on every run of the tool,
// left out of a comparison unless all are asked for.
bool ChangesOnEveryRun(std::u16string_view label);

// The changes from `old_report` to `new_report`, grouped by part in the
// order above, and within a part in report order: the new report's order,
// then what only the old report had, in its order. `all` keeps the labels
// that change on every run.
std::vector<ReportChange> CompareReports(const ReportResult& old_report,
                                         const ReportResult& new_report, bool all = false);

}  // namespace quelmora
