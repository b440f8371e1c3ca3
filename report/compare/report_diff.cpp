#include "report/compare/report_diff.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "report/compare/device_refs.h"
#include "report/compare/diff_matcher.h"
#include "report/meaning/error_reports.h"
#include "report/meaning/numbered_list.h"
#include "report/base/text.h"

namespace quelmora {

namespace {

using ValueByLabel = std::unordered_map<std::u16string_view, std::u16string_view>;

// The facts of an object; none for a side that lacks the object.
ValueByLabel IndexOf(const FactList* facts) {
  ValueByLabel index;
  if (!facts) return index;
  index.reserve(facts->size());
  for (size_t i = 0; i < facts->size(); ++i) index.emplace((*facts)[i].label, (*facts)[i].value);
  return index;
}

bool IsFirstLabel(const ReportSection& section, std::u16string_view label) {
  if (section.first_labels.front().empty()) return true;
  for (const std::u16string_view first : section.first_labels) {
    if (!first.empty() && first == label) return true;
  }
  return false;
}

class Comparison {
 public:
  Comparison(bool all, std::vector<ReportChange>& changes) : all_(all), changes_(changes) {}

  ReportChange& Add(DiffPart part, ChangeKind kind, const DeviceRef* device = nullptr) {
    ReportChange& change = changes_.emplace_back();
    change.part = part;
    change.kind = kind;
    if (device) {
      change.device.assign(device->name);
      change.identity.assign(device->identity);
      change.identity_label = device->identity_label;
      change.named_alike = device->named_alike;
    }
    return change;
  }

  // Label by label: the new object's labels in its order, then those only
  // the old one has. A side without the object (null) has no labels.
  void Facts(DiffPart part, const DeviceRef* device, const FactList* old_facts,
             const FactList* new_facts, bool after_move) {
    const ReportSection& section = *part.Section();
    const ValueByLabel old_values = IndexOf(old_facts);
    const ValueByLabel new_values = IndexOf(new_facts);
    auto skipped = [&](std::u16string_view label) {
      return !all_ && ChangesOnEveryRun(section, label);
    };
    auto rank = [&](std::u16string_view label) {
      if (after_move) return ChangeRank::kAfterMove;
      return IsFirstLabel(section, label) ? ChangeRank::kFirst : ChangeRank::kOther;
    };
    for (size_t i = 0; new_facts && i < new_facts->size(); ++i) {
      const Fact fact = (*new_facts)[i];
      if (skipped(fact.label)) continue;
      const auto old_value = old_values.find(fact.label);
      if (old_value == old_values.end()) {
        ReportChange& change = Add(part, ChangeKind::kAdded, device);
        change.label.assign(fact.label);
        change.new_value.assign(fact.value);
        change.rank = rank(fact.label);
      } else if (old_value->second != fact.value &&
                 !(fact.label == section.name_label &&
                   LooseName(old_value->second) == LooseName(fact.value))) {
        // A name that differs only where one report could not write a
        // character is the same name.
        ReportChange& change = Add(part, ChangeKind::kChanged, device);
        change.label.assign(fact.label);
        change.old_value.assign(old_value->second);
        change.new_value.assign(fact.value);
        change.rank = rank(fact.label);
      }
    }
    for (size_t i = 0; old_facts && i < old_facts->size(); ++i) {
      const Fact fact = (*old_facts)[i];
      if (skipped(fact.label) || new_values.count(fact.label) != 0) continue;
      ReportChange& change = Add(part, ChangeKind::kRemoved, device);
      change.label.assign(fact.label);
      change.old_value.assign(fact.value);
      change.rank = rank(fact.label);
    }
  }

  // A section that is one object, or none.
  void ObjectSection(FactSectionId id, const ReportFacts& old_facts, const ReportFacts& new_facts) {
    const FactObjects& old_objects = old_facts[id];
    const FactObjects& new_objects = new_facts[id];
    const std::optional<FactList> old_list =
        old_objects.empty() ? std::nullopt : std::optional<FactList>(old_objects[0]);
    const std::optional<FactList> new_list =
        new_objects.empty() ? std::nullopt : std::optional<FactList>(new_objects[0]);
    Facts(DiffPart::Facts(id), nullptr, old_list ? &*old_list : nullptr,
          new_list ? &*new_list : nullptr, false);
  }

  void Devices(FactSectionId id, const ReportFacts& old_facts, const ReportFacts& new_facts) {
    const ReportSection& section = FactSection(id);
    const DiffPart part = DiffPart::Facts(id);
    const FactObjects& old_devices = old_facts[id];
    const FactObjects& new_devices = new_facts[id];
    std::vector<DeviceRef> old_refs = DeviceRefs(section, old_devices);
    std::vector<DeviceRef> new_refs = DeviceRefs(section, new_devices);
    MarkNamedAlike(old_refs, new_refs);
    if (section.counted) return Counted(part, old_refs, new_refs);

    const Matching matching =
        MatchItems(MatchKeys(old_refs), MatchKeys(new_refs), MatchRule::kDevices);
    std::map<size_t, size_t> paired;  // new device -> old device
    for (const auto& [old_index, new_index] : matching.pairs) paired[new_index] = old_index;
    const DeviceMoves moves = section.identity_moves ? MovesOf(old_refs, new_refs) : DeviceMoves();

    // A move is told before the first of the two devices it changes, and
    // what follows from it after, as one event.
    std::multimap<size_t, std::pair<size_t, size_t>> told_at;  // new device -> move
    for (const auto& [j, i] : moves.to) {
      size_t at = j;
      for (const auto& [old_index, new_index] : matching.pairs) {
        if (old_index == i) at = std::min(at, new_index);
      }
      told_at.emplace(at, std::make_pair(i, j));
    }

    for (size_t j = 0; j < new_devices.size(); ++j) {
      const FactList device = new_devices[j];
      const auto [first, last] = told_at.equal_range(j);
      for (auto move = first; move != last; ++move) {
        const DeviceRef& old_ref = old_refs[move->second.first];
        ReportChange& change = Add(part, ChangeKind::kMoved, &old_ref);
        change.old_value.assign(old_ref.name);
        change.new_value.assign(new_refs[move->second.second].name);
      }
      const auto pair = paired.find(j);
      if (pair == paired.end()) {
        if (moves.to.count(j) == 0) Add(part, ChangeKind::kAdded, &new_refs[j]);
        continue;
      }
      const size_t i = pair->second;
      const FactList old_device = old_devices[i];
      DeviceRef ref = new_refs[j];
      // Of a name that one report could not write whole, the other's.
      ref.name = Richer(old_refs[i].name, ref.name);
      const bool after_move = moves.to.count(j) != 0 || moves.from.count(i) != 0;
      Facts(part, &ref, &old_device, &device, after_move);
    }
    for (const size_t i : matching.only_old) {
      if (moves.from.count(i) == 0) Add(part, ChangeKind::kRemoved, &old_refs[i]);
    }
  }

  // Devices listed many times alike: how many of each name and identity.
  void Counted(DiffPart part, const std::vector<DeviceRef>& old_refs,
               const std::vector<DeviceRef>& new_refs) {
    const DeviceGroups old_groups = GroupsOf(old_refs);
    const DeviceGroups new_groups = GroupsOf(new_refs);
    const Matching matching = MatchItems(old_groups.keys, new_groups.keys, MatchRule::kDevices);
    std::map<size_t, size_t> paired;
    for (const auto& [old_group, new_group] : matching.pairs) paired[new_group] = old_group;
    for (size_t g = 0; g < new_groups.keys.size(); ++g) {
      const DeviceRef& ref = new_refs[new_groups.first[g]];
      const auto pair = paired.find(g);
      const size_t old_count = pair == paired.end() ? 0 : old_groups.counts[pair->second];
      const size_t new_count = new_groups.counts[g];
      if (old_count == new_count) continue;
      ReportChange& change =
          Add(part, old_count == 0 ? ChangeKind::kAdded : ChangeKind::kCount, &ref);
      change.old_count = old_count;
      change.new_count = new_count;
    }
    for (const size_t g : matching.only_old) {
      ReportChange& change = Add(part, ChangeKind::kRemoved, &old_refs[old_groups.first[g]]);
      change.old_count = old_groups.counts[g];
    }
  }

  // Error reports are not compared label by label: the reports the new
  // reading has and the old one had not, how many and which. The ten
  // places of a report shift as new ones come, so a report is its lines
  // without its place.
  void ErrorReports(FactSectionId id, const ReportFacts& old_facts, const ReportFacts& new_facts) {
    const DiffPart part = DiffPart::Facts(id);
    std::unordered_map<std::u16string, size_t> old_keys;
    const FactObjects& old_records = old_facts[id];
    for (size_t i = 0; i < old_records.size(); ++i) ++old_keys[RecordKey(old_records[i])];
    const FactObjects& new_records = new_facts[id];
    std::vector<ErrorReport> fresh;
    for (size_t i = 0; i < new_records.size(); ++i) {
      const ErrorReport report = ErrorReportOf(new_records[i]);
      if (report.event.empty()) continue;  // "No Data"
      const auto old = old_keys.find(RecordKey(new_records[i]));
      if (old != old_keys.end() && old->second > 0) {
        --old->second;
        continue;
      }
      fresh.push_back(report);
    }
    if (fresh.empty()) return;
    Add(part, ChangeKind::kCount).new_count = fresh.size();
    for (const ErrorReport& report : fresh) {
      ReportChange& change = Add(part, ChangeKind::kAdded);
      change.label = DescribeErrorReport(report);
      change.new_value.assign(report.record);
    }
  }

  // Entries by name, an entry unchanged in every field matched with its
  // twin first; an entry of both sides whose fields differ is one change.
  void List(size_t s, const TextLines& old_lines, const TextLines& new_lines) {
    const DiffPart part = DiffPart::List(s);
    const bool numbered = kListSections[s].rule.numbered;
    const std::vector<ListEntry> old_entries = ReadListEntries(old_lines, numbered);
    const std::vector<ListEntry> new_entries = ReadListEntries(new_lines, numbered);
    auto keys = [](const std::vector<ListEntry>& entries) {
      std::vector<MatchKey> keys;
      keys.reserve(entries.size());
      for (const ListEntry& entry : entries) keys.push_back({entry.name, entry.rest});
      return keys;
    };
    const Matching matching = MatchItems(keys(old_entries), keys(new_entries), MatchRule::kEntries);
    std::map<size_t, size_t> paired;
    for (const auto& [old_index, new_index] : matching.pairs) paired[new_index] = old_index;
    for (size_t j = 0; j < new_entries.size(); ++j) {
      const ListEntry& entry = new_entries[j];
      const auto pair = paired.find(j);
      if (pair == paired.end()) {
        ReportChange& change = Add(part, ChangeKind::kAdded);
        change.label = entry.name;
        change.new_value = entry.rest;
      } else if (old_entries[pair->second].rest != entry.rest) {
        ReportChange& change = Add(part, ChangeKind::kChanged);
        change.label = entry.name;
        change.old_value = old_entries[pair->second].rest;
        change.new_value = entry.rest;
      }
    }
    for (const size_t i : matching.only_old) {
      ReportChange& change = Add(part, ChangeKind::kRemoved);
      change.label = old_entries[i].name;
      change.old_value = old_entries[i].rest;
    }
  }

 private:
  // A report's lines, read loosely: a report that could not write its
  // language's letters is still the same.
  static std::u16string RecordKey(const FactList& record) {
    std::u16string key;
    for (size_t i = 0; i < record.size(); ++i) {
      if (record[i].label == kRecordLabel) continue;
      key += LooseName(record[i].label);
      key += u'\0';
      key += LooseName(record[i].value);
      key += u'\0';
    }
    return key;
  }

  bool all_;
  std::vector<ReportChange>& changes_;
};

}  // namespace

std::string_view DiffPartKey(DiffPart part) {
  switch (part.kind) {
    case DiffPart::Kind::kVersion:
      return "version";
    case DiffPart::Kind::kFacts:
      return kFactSections[part.index]->key;
    case DiffPart::Kind::kList:
      return kListSections[part.index].key;
  }
  return {};
}

std::string_view ChangeKindKey(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::kChanged:
      return "changed";
    case ChangeKind::kAdded:
      return "added";
    case ChangeKind::kRemoved:
      return "removed";
    case ChangeKind::kMoved:
      return "moved";
    case ChangeKind::kCount:
      return "count";
  }
  return {};
}

bool ChangesOnEveryRun(const ReportSection& section, std::u16string_view label) {
  for (const std::u16string_view every_run : section.every_run_labels) {
    if (!every_run.empty() && every_run == label) return true;
  }
  return false;
}

std::vector<ReportChange> CompareReports(const ReportResult& old_report,
                                         const ReportResult& new_report, bool all) {
  std::vector<ReportChange> changes;
  Comparison comparison(all, changes);
  if (old_report.version != new_report.version) {
    ReportChange& change = comparison.Add(DiffPart::Version(), ChangeKind::kChanged);
    change.old_value = old_report.version;
    change.new_value = new_report.version;
  }
  for (size_t s = 0; s < kFactSectionCount; ++s) {
    const auto id = static_cast<FactSectionId>(s);
    switch (kFactSections[s]->shape) {
      case SectionShape::kDevices:
      case SectionShape::kUsbTree:
        comparison.Devices(id, old_report.facts, new_report.facts);
        break;
      case SectionShape::kErrorReports:
        comparison.ErrorReports(id, old_report.facts, new_report.facts);
        break;
      case SectionShape::kNone:
      case SectionShape::kObject:
        comparison.ObjectSection(id, old_report.facts, new_report.facts);
        break;
    }
  }
  for (size_t s = 0; s < kSectionCount; ++s) {
    // A list whose section is read as devices is compared as its devices.
    if (FactSectionOf(kListSections[s].rule.title) != kFactSectionCount) continue;
    comparison.List(s, old_report.sections[s], new_report.sections[s]);
  }
  return changes;
}

}  // namespace quelmora
