#include "report/meaning/report_diff.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "report/meaning/diff_matcher.h"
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

// Of two spellings of a name, the one with more characters beyond ASCII:
// the one whose report could write them.
std::u16string_view Richer(std::u16string_view a, std::u16string_view b) {
  auto beyond_ascii = [](std::u16string_view name) {
    size_t count = 0;
    for (const char16_t c : name) count += c >= 0x80 ? 1 : 0;
    return count;
  };
  return beyond_ascii(b) > beyond_ascii(a) ? b : a;
}

bool IsFirstLabel(const ReportSection& section, std::u16string_view label) {
  if (section.first_labels.front().empty()) return true;
  for (const std::u16string_view first : section.first_labels) {
    if (!first.empty() && first == label) return true;
  }
  return false;
}

// A device, as its changes name it.
struct DeviceRef {
  std::u16string_view name;
  std::u16string_view identity;
  std::u16string_view identity_label;
  bool named_alike = false;
};

// Who a device is: its name, and the first of its section's identity
// labels that it has a value for.
DeviceRef RefOf(const ReportSection& section, const FactList& device) {
  DeviceRef ref;
  ref.name = Trim(device.Find(section.name_label).value_or(std::u16string_view()));
  for (const std::u16string_view label : section.identity_labels) {
    if (label.empty()) break;
    const std::u16string_view value = Trim(device.Find(label).value_or(std::u16string_view()));
    if (!value.empty()) {
      ref.identity = value;
      ref.identity_label = label;
      break;
    }
  }
  return ref;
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
    std::vector<DeviceRef> old_refs = Refs(section, old_devices);
    std::vector<DeviceRef> new_refs = Refs(section, new_devices);
    MarkNamedAlike(old_refs, new_refs);
    if (section.counted) return Counted(part, old_refs, new_refs);

    const Matching matching = MatchItems(Keys(old_refs), Keys(new_refs), MatchRule::kDevices);
    std::map<size_t, size_t> paired;  // new device -> old device
    for (const auto& [old_index, new_index] : matching.pairs) paired[new_index] = old_index;
    const Moves moves = section.identity_moves ? MovesOf(old_refs, new_refs) : Moves();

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
    const Groups old_groups = GroupsOf(old_refs);
    const Groups new_groups = GroupsOf(new_refs);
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
  struct Groups {
    std::vector<MatchKey> keys;  // one per name and identity, in report order
    std::vector<size_t> first;   // the first device of each
    std::vector<size_t> counts;
  };

  // What a device drives (a monitor) that one report has on one device and
  // the other on a device of another name: it moved.
  struct Moves {
    std::map<size_t, size_t> to;    // new device -> old device it came from
    std::map<size_t, size_t> from;  // old device -> new device it went to
  };

  static Moves MovesOf(const std::vector<DeviceRef>& old_refs,
                       const std::vector<DeviceRef>& new_refs) {
    // A monitor that either report has on a device of the same name
    // stayed where it was: only the others may have moved.
    auto key = [](const DeviceRef& ref) {
      return LooseName(ref.name) + u'\0' + std::u16string(ref.identity);
    };
    std::unordered_map<std::u16string, size_t> old_keys;
    std::unordered_map<std::u16string, size_t> new_keys;
    for (const DeviceRef& ref : old_refs) ++old_keys[key(ref)];
    for (const DeviceRef& ref : new_refs) ++new_keys[key(ref)];
    Moves moves;
    std::unordered_map<std::u16string_view, size_t> new_by_identity;
    for (size_t j = 0; j < new_refs.size(); ++j) {
      if (new_refs[j].identity.empty() || old_keys.count(key(new_refs[j])) != 0) continue;
      new_by_identity.emplace(new_refs[j].identity, j);
    }
    for (size_t i = 0; i < old_refs.size(); ++i) {
      if (old_refs[i].identity.empty() || new_keys.count(key(old_refs[i])) != 0) continue;
      const auto there = new_by_identity.find(old_refs[i].identity);
      if (there == new_by_identity.end() || moves.to.count(there->second) != 0) continue;
      moves.to[there->second] = i;
      moves.from[i] = there->second;
    }
    return moves;
  }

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

  static std::vector<DeviceRef> Refs(const ReportSection& section, const FactObjects& devices) {
    std::vector<DeviceRef> refs;
    refs.reserve(devices.size());
    for (size_t i = 0; i < devices.size(); ++i) refs.push_back(RefOf(section, devices[i]));
    return refs;
  }

  static std::vector<MatchKey> Keys(const std::vector<DeviceRef>& refs) {
    std::vector<MatchKey> keys;
    keys.reserve(refs.size());
    for (const DeviceRef& ref : refs) keys.push_back({ref.name, ref.identity});
    return keys;
  }

  static void MarkNamedAlike(std::vector<DeviceRef>& old_refs, std::vector<DeviceRef>& new_refs) {
    std::unordered_map<std::u16string_view, size_t> old_names;
    std::unordered_map<std::u16string_view, size_t> new_names;
    for (const DeviceRef& ref : old_refs) ++old_names[ref.name];
    for (const DeviceRef& ref : new_refs) ++new_names[ref.name];
    auto alike = [&](std::u16string_view name) {
      const auto in_old = old_names.find(name);
      const auto in_new = new_names.find(name);
      return (in_old != old_names.end() && in_old->second > 1) ||
             (in_new != new_names.end() && in_new->second > 1);
    };
    for (DeviceRef& ref : old_refs) ref.named_alike = alike(ref.name);
    for (DeviceRef& ref : new_refs) ref.named_alike = alike(ref.name);
  }

  static Groups GroupsOf(const std::vector<DeviceRef>& refs) {
    Groups groups;
    std::map<std::pair<std::u16string_view, std::u16string_view>, size_t> index;
    for (size_t i = 0; i < refs.size(); ++i) {
      const auto [at, fresh] =
          index.emplace(std::make_pair(refs[i].name, refs[i].identity), groups.keys.size());
      if (fresh) {
        groups.keys.push_back({refs[i].name, refs[i].identity});
        groups.first.push_back(i);
        groups.counts.push_back(0);
      }
      ++groups.counts[at->second];
    }
    return groups;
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
