#include "report/report_diff.h"

#include <deque>
#include <optional>
#include <string>
#include <unordered_map>

#include "report/section_names.h"
#include "report/text.h"

namespace quelmora {

namespace {

constexpr std::u16string_view kChangesOnEveryRun[] = {u"Time of this report", u"Page File",
                                                      u"Available OS Memory"};

// What names a device, for each device section.
std::u16string_view NameLabel(FactSectionId section) {
  return section == FactSectionId::kDisplayDevices ? u"Card name" : u"Description";
}

DiffPart PartOf(FactSectionId section) {
  switch (section) {
    case FactSectionId::kSystem:
      return DiffPart::kSystem;
    case FactSectionId::kNotes:
      return DiffPart::kNotes;
    case FactSectionId::kDisplayDevices:
      return DiffPart::kDisplayDevices;
    case FactSectionId::kSoundDevices:
      return DiffPart::kSoundDevices;
    case FactSectionId::kSoundCaptureDevices:
      return DiffPart::kSoundCaptureDevices;
  }
  return DiffPart::kSystem;
}

constexpr DiffPart kListParts[kSectionCount] = {
    DiffPart::kDebugLevels, DiffPart::kInputDevices, DiffPart::kDirectShowFilters,
    DiffPart::kVideoCompressors, DiffPart::kAudioCompressors};

using ValueByLabel = std::unordered_map<std::u16string_view, std::u16string_view>;

// The facts of an object; none for a side that lacks the object.
ValueByLabel IndexOf(const FactList* facts) {
  ValueByLabel index;
  if (!facts) return index;
  index.reserve(facts->size());
  for (size_t i = 0; i < facts->size(); ++i) index.emplace((*facts)[i].label, (*facts)[i].value);
  return index;
}

// Label by label: the new object's labels in its order, then those only
// the old one has. A side without the object (null) has no labels.
void CompareFacts(DiffPart part, std::u16string_view device, const FactList* old_facts,
                  const FactList* new_facts, bool all, std::vector<ReportChange>& changes) {
  const ValueByLabel old_values = IndexOf(old_facts);
  const ValueByLabel new_values = IndexOf(new_facts);
  auto skipped = [&](std::u16string_view label) {
    return !all && part == DiffPart::kSystem && ChangesOnEveryRun(label);
  };
  for (size_t i = 0; new_facts && i < new_facts->size(); ++i) {
    const Fact fact = (*new_facts)[i];
    if (skipped(fact.label)) continue;
    const auto old_value = old_values.find(fact.label);
    if (old_value == old_values.end()) {
      changes.push_back({part,
                         ChangeKind::kAdded,
                         std::u16string(device),
                         std::u16string(fact.label),
                         {},
                         std::u16string(fact.value)});
    } else if (old_value->second != fact.value) {
      changes.push_back({part, ChangeKind::kChanged, std::u16string(device),
                         std::u16string(fact.label), std::u16string(old_value->second),
                         std::u16string(fact.value)});
    }
  }
  for (size_t i = 0; old_facts && i < old_facts->size(); ++i) {
    const Fact fact = (*old_facts)[i];
    if (skipped(fact.label) || new_values.count(fact.label) != 0) continue;
    changes.push_back({part,
                       ChangeKind::kRemoved,
                       std::u16string(device),
                       std::u16string(fact.label),
                       std::u16string(fact.value),
                       {}});
  }
}

// System Information and DxDiag Notes: one object each, or none.
void CompareObjectSection(FactSectionId section, const ReportFacts& old_facts,
                          const ReportFacts& new_facts, bool all,
                          std::vector<ReportChange>& changes) {
  const FactObjects& old_objects = old_facts[section];
  const FactObjects& new_objects = new_facts[section];
  const std::optional<FactList> old_list =
      old_objects.empty() ? std::nullopt : std::optional<FactList>(old_objects[0]);
  const std::optional<FactList> new_list =
      new_objects.empty() ? std::nullopt : std::optional<FactList>(new_objects[0]);
  CompareFacts(PartOf(section), {}, old_list ? &*old_list : nullptr,
               new_list ? &*new_list : nullptr, all, changes);
}

// Devices by name, several of one name in report order.
void CompareDevices(FactSectionId section, const ReportFacts& old_facts,
                    const ReportFacts& new_facts, bool all, std::vector<ReportChange>& changes) {
  const FactObjects& old_devices = old_facts[section];
  const FactObjects& new_devices = new_facts[section];
  const std::u16string_view name_label = NameLabel(section);
  auto name_of = [&](const FactList& device) {
    return device.Find(name_label).value_or(std::u16string_view());
  };
  std::unordered_map<std::u16string_view, std::deque<size_t>> unmatched;
  for (size_t i = 0; i < old_devices.size(); ++i) unmatched[name_of(old_devices[i])].push_back(i);
  std::vector<bool> matched(old_devices.size(), false);
  const DiffPart part = PartOf(section);
  for (size_t i = 0; i < new_devices.size(); ++i) {
    const FactList device = new_devices[i];
    const std::u16string_view name = name_of(device);
    auto same_name = unmatched.find(name);
    if (same_name == unmatched.end() || same_name->second.empty()) {
      changes.push_back({part, ChangeKind::kAdded, std::u16string(name), {}, {}, {}});
      continue;
    }
    const size_t old_index = same_name->second.front();
    same_name->second.pop_front();
    matched[old_index] = true;
    const FactList old_device = old_devices[old_index];
    CompareFacts(part, name, &old_device, &device, all, changes);
  }
  for (size_t i = 0; i < old_devices.size(); ++i) {
    if (!matched[i]) {
      changes.push_back(
          {part, ChangeKind::kRemoved, std::u16string(name_of(old_devices[i])), {}, {}, {}});
    }
  }
}

// One entry of a list as the window shows it: its name (a numbered list's
// without the number) and the rest of its fields.
struct ListEntry {
  std::u16string name;
  std::u16string rest;
};

// A numbered list holds "N. name", then a line of the entry's other fields
// when it has any, then an empty line; the others, an entry a line, its
// name before its first comma.
std::vector<ListEntry> EntriesOf(const TextLines& lines, bool numbered) {
  std::vector<ListEntry> entries;
  if (!numbered) {
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::u16string_view line = lines[i];
      if (line.empty()) continue;
      const size_t comma = line.find(u',');
      entries.push_back(
          {std::u16string(line.substr(0, comma)), comma == std::u16string_view::npos
                                                      ? std::u16string()
                                                      : std::u16string(line.substr(comma + 1))});
    }
    return entries;
  }
  bool open = false;  // the last entry may still take its line of fields
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::u16string_view line = lines[i];
    if (line.empty()) {
      open = false;
      continue;
    }
    std::u16string number;
    for (size_t n = entries.size() + 1; n > 0; n /= 10)
      number.insert(number.begin(), u'0' + n % 10);
    number += u". ";
    if (line.substr(0, number.size()) == number) {
      entries.push_back({std::u16string(line.substr(number.size())), {}});
      open = true;
    } else if (open) {
      if (!entries.back().rest.empty()) entries.back().rest += u'\n';
      entries.back().rest += line;
    } else {
      entries.push_back({std::u16string(line), {}});
    }
  }
  return entries;
}

// Entries by name, several of one name in list order; an entry whose name
// is on both sides but whose other fields differ is one change.
void CompareList(DiffPart part, const TextLines& old_lines, const TextLines& new_lines,
                 bool numbered, std::vector<ReportChange>& changes) {
  const std::vector<ListEntry> old_entries = EntriesOf(old_lines, numbered);
  const std::vector<ListEntry> new_entries = EntriesOf(new_lines, numbered);
  std::unordered_map<std::u16string_view, std::deque<size_t>> unmatched;
  for (size_t i = 0; i < old_entries.size(); ++i) unmatched[old_entries[i].name].push_back(i);
  std::vector<bool> matched(old_entries.size(), false);
  // An entry unchanged in every field is best matched with its twin, not
  // with the first of its name.
  std::vector<bool> taken(new_entries.size(), false);
  for (size_t i = 0; i < new_entries.size(); ++i) {
    auto same_name = unmatched.find(new_entries[i].name);
    if (same_name == unmatched.end()) continue;
    for (auto at = same_name->second.begin(); at != same_name->second.end(); ++at) {
      if (old_entries[*at].rest == new_entries[i].rest) {
        matched[*at] = true;
        taken[i] = true;
        same_name->second.erase(at);
        break;
      }
    }
  }
  for (size_t i = 0; i < new_entries.size(); ++i) {
    if (taken[i]) continue;
    const ListEntry& entry = new_entries[i];
    auto same_name = unmatched.find(entry.name);
    if (same_name == unmatched.end() || same_name->second.empty()) {
      changes.push_back({part, ChangeKind::kAdded, {}, entry.name, {}, entry.rest});
      continue;
    }
    const size_t old_index = same_name->second.front();
    same_name->second.pop_front();
    matched[old_index] = true;
    changes.push_back(
        {part, ChangeKind::kChanged, {}, entry.name, old_entries[old_index].rest, entry.rest});
  }
  for (size_t i = 0; i < old_entries.size(); ++i) {
    if (!matched[i]) {
      changes.push_back(
          {part, ChangeKind::kRemoved, {}, old_entries[i].name, old_entries[i].rest, {}});
    }
  }
}

}  // namespace

std::string_view DiffPartKey(DiffPart part) {
  switch (part) {
    case DiffPart::kVersion:
      return "version";
    case DiffPart::kSystem:
    case DiffPart::kNotes:
    case DiffPart::kDisplayDevices:
    case DiffPart::kSoundDevices:
    case DiffPart::kSoundCaptureDevices:
      return kFactSections[static_cast<size_t>(part) - static_cast<size_t>(DiffPart::kSystem)].key;
    case DiffPart::kDebugLevels:
    case DiffPart::kInputDevices:
    case DiffPart::kDirectShowFilters:
    case DiffPart::kVideoCompressors:
    case DiffPart::kAudioCompressors:
      return kListSections[static_cast<size_t>(part) - static_cast<size_t>(DiffPart::kDebugLevels)]
          .key;
  }
  return {};
}

bool ChangesOnEveryRun(std::u16string_view label) {
  for (const std::u16string_view volatile_label : kChangesOnEveryRun) {
    if (label == volatile_label) return true;
  }
  return false;
}

std::vector<ReportChange> CompareReports(const ReportResult& old_report,
                                         const ReportResult& new_report, bool all) {
  std::vector<ReportChange> changes;
  if (old_report.version != new_report.version) {
    changes.push_back(
        {DiffPart::kVersion, ChangeKind::kChanged, {}, {}, old_report.version, new_report.version});
  }
  CompareObjectSection(FactSectionId::kSystem, old_report.facts, new_report.facts, all, changes);
  CompareObjectSection(FactSectionId::kNotes, old_report.facts, new_report.facts, all, changes);
  for (const FactSectionId section : {FactSectionId::kDisplayDevices, FactSectionId::kSoundDevices,
                                      FactSectionId::kSoundCaptureDevices}) {
    CompareDevices(section, old_report.facts, new_report.facts, all, changes);
  }
  for (size_t s = 0; s < kSectionCount; ++s) {
    CompareList(kListParts[s], old_report.sections[s], new_report.sections[s],
                kSectionRules[s].numbered, changes);
  }
  return changes;
}

}  // namespace quelmora
