#include "report/compare/report_diff.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "report/base/text.h"
#include "report/compare/device_refs.h"
#include "report/compare/diff_matcher.h"
#include "report/compare/diff_scope.h"
#include "report/compare/finding_changes.h"
#include "report/compare/value_rules.h"
#include "report/meaning/findings.h"
#include "report/model/list_lines.h"
#include "report/model/reading_writer.h"

namespace quelmora {

namespace {

using ValueByLabel = std::unordered_map<std::string_view, std::string_view>;

// The facts of an object; none for a side that lacks the object.
ValueByLabel IndexOf(const ObjectView* facts) {
  ValueByLabel index;
  if (!facts) return index;
  index.reserve(facts->size());
  for (size_t i = 0; i < facts->size(); ++i) index.emplace(facts->Label(i), facts->Value(i));
  return index;
}

// An entry of a list as a comparison sees it: its name, and the rest of
// it as the window shows it.
struct Entry {
  std::string_view name;
  std::string rest;
};

// The entries of one of the window's lists: a numbered list's entries,
// with their detail lines; any other list an entry a line, its name before
// its first comma.
std::vector<Entry> EntriesOf(const Reading& reading, size_t list) {
  std::vector<Entry> entries;
  const WindowList& window_list = reading.lists[list];
  if (kListSections[list].rule.numbered) {
    entries.reserve(window_list.entries.size());
    for (size_t i = 0; i < window_list.entries.size(); ++i) {
      const ListEntry& entry = window_list.entries[i];
      Entry& seen = entries.emplace_back();
      seen.name = reading.Text(entry.name());
      AppendDetail(reading.Text(entry.fields()), seen.rest);
    }
    return entries;
  }
  for (size_t i = 0; i < window_list.lines.size(); ++i) {
    const std::string_view line = reading.Text(window_list.lines[i]);
    if (line.empty()) continue;
    const size_t comma = line.find(',');
    entries.push_back({line.substr(0, comma), comma == std::string_view::npos
                                                  ? std::string()
                                                  : std::string(line.substr(comma + 1))});
  }
  return entries;
}

// The categories of a section of them, each its heading and its entries as
// a comparison sees them (its fields as written), those of one heading
// together; but for the categories that the window's lists show, whose
// entries those lists compare: the first (the list of the section's own
// title, "DirectShow Filters:"), and those a list's title names ("Video
// Compressors:", "Audio Compressors:").
using CategoryEntries = std::vector<std::pair<std::string_view, std::vector<Entry>>>;

bool ComparedAsList(std::string_view heading) {
  for (const ListSection& list : kListSections) {
    const std::string_view title = list.rule.title;
    if (!title.empty() && title.back() == ':' && heading == title.substr(0, title.size() - 1)) {
      return true;
    }
  }
  return false;
}

CategoryEntries CategoriesOf(const Reading& reading, FactSectionId id) {
  CategoryEntries categories;
  const SectionFacts& section = reading.Facts(id);
  for (size_t c = 0; c < section.categories.size(); ++c) {
    const EntryCategory& category = section.categories[c];
    const std::string_view heading = reading.Text(category.heading);
    if (c == 0 || ComparedAsList(heading)) continue;
    auto found = std::find_if(categories.begin(), categories.end(),
                              [&](const auto& seen) { return seen.first == heading; });
    if (found == categories.end()) found = categories.insert(categories.end(), {heading, {}});
    for (std::uint32_t e = category.first; e < category.first + category.count; ++e) {
      const ListEntry& entry = section.entries[e];
      found->second.push_back(
          {reading.Text(entry.name()), std::string(reading.Text(entry.fields()))});
    }
  }
  return categories;
}

// A drive's free space that changed by more than this part of its total
// space (a tenth) is shown, however far it is from full.
constexpr double kFreeSpaceMovePart = 10;

// Whether a drive's free space changed so that a desk must see it: it
// crossed the threshold of disk-nearly-full, or it moved by more than a
// tenth of the drive.
bool FreeSpaceMatters(const Reading& old_report, size_t i, const Reading& new_report, size_t j) {
  const std::optional<DriveSpace> before = DriveSpaceOf(old_report, i);
  const std::optional<DriveSpace> after = DriveSpaceOf(new_report, j);
  if (!before || !after) return false;
  if (NearlyFull(*before) != NearlyFull(*after)) return true;
  const double moved = std::fabs(before->free_gb - after->free_gb);
  return moved * kFreeSpaceMovePart > std::max(before->total_gb, after->total_gb);
}

bool IsDateLabel(const ReportSection& section, std::string_view label) {
  const std::string_view unnumbered = UnnumberedLabel(label);
  return std::find(section.date_labels.begin(), section.date_labels.end(), unnumbered) !=
             section.date_labels.end() &&
         !unnumbered.empty();
}

// The label a device's settled driver date is read from: the first of its
// section's date labels it has.
std::string_view FirstDateLabel(const ReportSection& section, const ObjectView& device) {
  for (const std::string_view label : section.date_labels) {
    if (label.empty()) break;
    if (device.Find(label)) return label;
  }
  return {};
}

// Driver dates and times that all moved by one hour the same way, and
// nothing else in them: a daylight-saving change between the two runs, no
// change. How many they are; none where any other driver date changed.
size_t MarkDatesMovedAnHour(std::vector<ReportChange>& changes) {
  std::vector<ReportChange*> dates;
  int shift = 0;
  for (ReportChange& change : changes) {
    const ReportSection* section = change.part.Section();
    if (!section || change.kind != ChangeKind::kChanged || !IsDateLabel(*section, change.label)) {
      continue;
    }
    const int moved = OneHourShift(change.old_value, change.new_value);
    if (moved == 0 || (shift != 0 && moved != shift)) return 0;
    shift = moved;
    dates.push_back(&change);
  }
  for (ReportChange* change : dates) change->rank = ChangeRank::kEveryRun;
  return dates.size();
}

// An object's labels and values, as a 64-bit FNV-1a hash of each ended by
// a NUL (which no value holds), in eight bytes: a copy of every device's
// text would hold as much again as the reading. Two objects of one hash
// that differ are matched as one device and compared label by label, so
// such a pair, of a chance of 2^-64, would still show what differs.
using Signature = std::array<char, 8>;

Signature SignatureOf(const ObjectView& object) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  const auto add = [&hash](std::string_view text) {
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    hash = hash * 0x100000001b3u;  // the NUL that ends it
  };
  for (size_t i = 0; i < object.size(); ++i) {
    add(object.Label(i));
    add(object.Value(i));
  }
  Signature signature;
  for (char& byte : signature) {
    byte = static_cast<char>(hash & 0xff);
    hash >>= 8;
  }
  return signature;
}

std::string_view View(const Signature& signature) {
  return {signature.data(), signature.size()};
}

// Devices of what they drive (a card's entries, one per monitor): two
// identical cards that drive a monitor alike each are told apart by the
// rest of their entries, so an entry unchanged in every label is matched
// with its twin first, then the rest by name and identity as ever. A card
// that lost one of two such monitors loses its own entry, not the other
// card's.
Matching MatchTwinsFirst(const Reading& old_report, const Reading& new_report, FactSectionId id,
                         const std::vector<DeviceRef>& old_refs,
                         const std::vector<DeviceRef>& new_refs) {
  // One side's devices that `take` keeps, their keys by `identity`, and
  // where each is on its side.
  struct Side {
    std::vector<MatchKey> keys;
    std::vector<size_t> places;
  };
  const auto side = [](const std::vector<DeviceRef>& refs, auto take, auto identity) {
    Side kept;
    for (size_t i = 0; i < refs.size(); ++i) {
      if (!take(i)) continue;
      kept.keys.push_back({refs[i].name, identity(i)});
      kept.places.push_back(i);
    }
    return kept;
  };
  std::vector<Signature> old_twins(old_refs.size());
  std::vector<Signature> new_twins(new_refs.size());
  // A device without an identity has no twin.
  for (size_t i = 0; i < old_refs.size(); ++i) {
    if (!old_refs[i].identity.empty()) old_twins[i] = SignatureOf(old_report.Object(id, i));
  }
  for (size_t j = 0; j < new_refs.size(); ++j) {
    if (!new_refs[j].identity.empty()) new_twins[j] = SignatureOf(new_report.Object(id, j));
  }
  const Side old_twin_side = side(
      old_refs, [&](size_t i) { return !old_refs[i].identity.empty(); },
      [&](size_t i) { return View(old_twins[i]); });
  const Side new_twin_side = side(
      new_refs, [&](size_t j) { return !new_refs[j].identity.empty(); },
      [&](size_t j) { return View(new_twins[j]); });

  Matching matching;
  std::vector<bool> old_paired(old_refs.size());
  std::vector<bool> new_paired(new_refs.size());
  for (const auto& [a, b] :
       MatchItems(old_twin_side.keys, new_twin_side.keys, MatchRule::kDevices).pairs) {
    matching.pairs.emplace_back(old_twin_side.places[a], new_twin_side.places[b]);
    old_paired[old_twin_side.places[a]] = true;
    new_paired[new_twin_side.places[b]] = true;
  }
  const Side old_rest = side(
      old_refs, [&](size_t i) { return !old_paired[i]; },
      [&](size_t i) { return std::string_view(old_refs[i].identity); });
  const Side new_rest = side(
      new_refs, [&](size_t j) { return !new_paired[j]; },
      [&](size_t j) { return std::string_view(new_refs[j].identity); });
  const Matching rest = MatchItems(old_rest.keys, new_rest.keys, MatchRule::kDevices);
  for (const auto& [a, b] : rest.pairs) {
    matching.pairs.emplace_back(old_rest.places[a], new_rest.places[b]);
  }
  for (const size_t a : rest.only_old) matching.only_old.push_back(old_rest.places[a]);
  for (const size_t b : rest.only_new) matching.only_new.push_back(new_rest.places[b]);
  std::sort(matching.pairs.begin(), matching.pairs.end(),
            [](const auto& x, const auto& y) { return x.second < y.second; });
  std::sort(matching.only_old.begin(), matching.only_old.end());
  std::sort(matching.only_new.begin(), matching.only_new.end());
  return matching;
}

// The labels of System Information that tell one machine from another.
constexpr std::string_view kMachineLabels[] = {"Machine name", "Machine Id"};

// Two machines: those of the labels that both reports give and that
// differ, and each report's value of the first.
void NoteMachines(const Reading& old_report, const Reading& new_report, DiffNotes& notes) {
  if (old_report.Objects(FactSectionId::kSystem) == 0 ||
      new_report.Objects(FactSectionId::kSystem) == 0) {
    return;
  }
  const ObjectView old_system = old_report.Object(FactSectionId::kSystem, 0);
  const ObjectView new_system = new_report.Object(FactSectionId::kSystem, 0);
  for (const std::string_view label : kMachineLabels) {
    const std::string_view before = old_system.ValueOf(label);
    const std::string_view after = new_system.ValueOf(label);
    if (before.empty() || after.empty() || SameButForSpace(before, after)) continue;
    if (notes.machine_labels.empty()) {
      notes.old_machine.assign(before);
      notes.new_machine.assign(after);
    }
    notes.machine_labels.push_back(label);
  }
}

bool IsFirstLabel(const ReportSection& section, std::string_view label) {
  if (section.first_labels.front().empty()) return true;
  for (const std::string_view first : section.first_labels) {
    if (!first.empty() && first == label) return true;
  }
  return false;
}

class Comparison {
 public:
  explicit Comparison(std::vector<ReportChange>& changes) : changes_(changes) {}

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
  void Facts(DiffPart part, const DeviceRef* device, const ObjectView* old_facts,
             const ObjectView* new_facts, bool after_move) {
    const ReportSection& section = *part.Section();
    const ValueByLabel old_values = IndexOf(old_facts);
    const ValueByLabel new_values = IndexOf(new_facts);
    auto rank = [&](std::string_view label) {
      if (ChangesOnEveryRun(section, label)) return ChangeRank::kEveryRun;
      if (after_move) return ChangeRank::kAfterMove;
      return IsFirstLabel(section, label) ? ChangeRank::kFirst : ChangeRank::kOther;
    };
    for (size_t i = 0; new_facts && i < new_facts->size(); ++i) {
      const std::string_view label = new_facts->Label(i);
      const std::string_view value = new_facts->Value(i);
      const auto old_value = old_values.find(label);
      if (old_value == old_values.end()) {
        ReportChange& change = Add(part, ChangeKind::kAdded, device);
        change.label.assign(label);
        change.new_value.assign(value);
        change.rank = rank(label);
      } else if (!SameButForSpace(old_value->second, value) &&
                 !(label == section.name_label &&
                   LooseName(old_value->second) == LooseName(value))) {
        // A name that differs only where one report could not write a
        // character is the same name; a value that differs only in its
        // white space is the same value.
        ReportChange& change = Add(part, ChangeKind::kChanged, device);
        change.label.assign(label);
        change.old_value.assign(old_value->second);
        change.new_value.assign(value);
        change.rank = rank(label);
      }
    }
    for (size_t i = 0; old_facts && i < old_facts->size(); ++i) {
      const std::string_view label = old_facts->Label(i);
      if (new_values.count(label) != 0 || cut_here_) continue;
      ReportChange& change = Add(part, ChangeKind::kRemoved, device);
      change.label.assign(label);
      change.old_value.assign(old_facts->Value(i));
      change.rank = rank(label);
    }
  }

  // A section that is one object, or none.
  void ObjectSection(FactSectionId id, const Reading& old_report, const Reading& new_report) {
    const std::optional<ObjectView> old_list =
        old_report.Objects(id) == 0 ? std::nullopt
                                    : std::optional<ObjectView>(old_report.Object(id, 0));
    const std::optional<ObjectView> new_list =
        new_report.Objects(id) == 0 ? std::nullopt
                                    : std::optional<ObjectView>(new_report.Object(id, 0));
    Facts(DiffPart::Facts(id), nullptr, old_list ? &*old_list : nullptr,
          new_list ? &*new_list : nullptr, false);
  }

  void Devices(FactSectionId id, const Reading& old_report, const Reading& new_report) {
    const ReportSection& section = FactSection(id);
    const DiffPart part = DiffPart::Facts(id);
    std::vector<DeviceRef> old_refs = DeviceRefs(old_report, id);
    std::vector<DeviceRef> new_refs = DeviceRefs(new_report, id);
    MarkNamedAlike(old_refs, new_refs);
    if (section.counted) return Counted(part, old_refs, new_refs);

    const Matching matching =
        section.identity_moves
            ? MatchTwinsFirst(old_report, new_report, id, old_refs, new_refs)
            : MatchItems(MatchKeys(old_refs), MatchKeys(new_refs), MatchRule::kDevices);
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

    for (size_t j = 0; j < new_report.Objects(id); ++j) {
      const ObjectView device = new_report.Object(id, j);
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
      const ObjectView old_device = old_report.Object(id, i);
      DeviceRef ref = new_refs[j];
      // Of a name that one report could not write whole, the other's.
      ref.name = Richer(old_refs[i].name, ref.name);
      const bool after_move = moves.to.count(j) != 0 || moves.from.count(i) != 0;
      const size_t device_changes = changes_.size();
      Facts(part, &ref, &old_device, &device, after_move);
      for (size_t c = device_changes; c < changes_.size(); ++c) {
        ReadPairedChange(id, old_report, i, new_report, j, changes_[c]);
      }
    }
    const size_t kept = KeptBeforeCut(matching);
    for (const size_t i : matching.only_old) {
      if (cut_here_ && i >= kept) continue;  // after the cut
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
      if (cut_here_) continue;  // how many the part after the cut had is not known
      ReportChange& change = Add(part, ChangeKind::kRemoved, &old_refs[old_groups.first[g]]);
      change.old_count = old_groups.counts[g];
    }
  }

  // Error reports are not compared label by label: the reports the new
  // reading has and the old one had not, how many and which. The ten
  // places of a report shift as new ones come, so a report is its lines
  // without its place.
  void ErrorReports(FactSectionId id, const Reading& old_report, const Reading& new_report) {
    const DiffPart part = DiffPart::Facts(id);
    std::unordered_map<std::string, size_t> old_keys;
    for (size_t i = 0; i < old_report.Objects(id); ++i) {
      ++old_keys[RecordKey(old_report.Object(id, i))];
    }
    const std::vector<ErrorReportFields>& records = new_report.Facts(id).error_reports;
    std::vector<const ErrorReportFields*> fresh;
    for (size_t i = 0; i < records.size(); ++i) {
      if (records[i].event.empty()) continue;  // "No Data"
      const auto old = old_keys.find(RecordKey(new_report.Object(id, i)));
      if (old != old_keys.end() && old->second > 0) {
        --old->second;
        continue;
      }
      fresh.push_back(&records[i]);
    }
    if (fresh.empty()) return;
    Add(part, ChangeKind::kCount).new_count = fresh.size();
    for (const ErrorReportFields* report : fresh) {
      ReportChange& change = Add(part, ChangeKind::kAdded);
      change.label.assign(new_report.Text(report->words));
      change.new_value.assign(new_report.Text(report->record));
    }
  }

  void List(size_t s, const Reading& old_report, const Reading& new_report) {
    Entries(DiffPart::List(s), {}, EntriesOf(old_report, s), EntriesOf(new_report, s));
  }

  // Each category by its heading, the new report's first, then those only
  // the old one has: its entries as a list's.
  void Categories(FactSectionId id, const Reading& old_report, const Reading& new_report) {
    const CategoryEntries old_categories = CategoriesOf(old_report, id);
    const CategoryEntries new_categories = CategoriesOf(new_report, id);
    static const std::vector<Entry> kNone;
    auto entries_of = [](const CategoryEntries& categories, std::string_view heading) {
      const auto found =
          std::find_if(categories.begin(), categories.end(),
                       [&](const auto& category) { return category.first == heading; });
      return found == categories.end() ? &kNone : &found->second;
    };
    const DiffPart part = DiffPart::Facts(id);
    for (const auto& [heading, entries] : new_categories) {
      Entries(part, heading, *entries_of(old_categories, heading), entries);
    }
    for (const auto& [heading, entries] : old_categories) {
      if (entries_of(new_categories, heading) == &kNone) Entries(part, heading, entries, kNone);
    }
  }

  // Whether the new report was cut inside the part compared next: what the
  // old one has after the last of its items that the new one has too is
  // not compared.
  void CutHere(bool cut) { cut_here_ = cut; }

 private:
  // How many of the old report's items come up to the last of them that
  // one of the new report's is matched with: those after it are after a
  // cut.
  static size_t KeptBeforeCut(const Matching& matching) {
    size_t kept = 0;
    for (const auto& pair : matching.pairs) kept = std::max(kept, pair.first + 1);
    return kept;
  }

  // What the reading derived of a device of both reports tells of one of
  // its changes: a driver date both settle, shown as ISO dates where it
  // changed; a drive's free space that a desk must see.
  static void ReadPairedChange(FactSectionId id, const Reading& old_report, size_t i,
                               const Reading& new_report, size_t j, ReportChange& change) {
    if (change.kind != ChangeKind::kChanged) return;
    if (change.rank == ChangeRank::kEveryRun && id == FactSectionId::kDrives &&
        change.label == kFreeSpaceLabel && FreeSpaceMatters(old_report, i, new_report, j)) {
      change.rank = ChangeRank::kFirst;
      return;
    }
    const ObjectView new_device = new_report.Object(id, j);
    if (change.label != FirstDateLabel(FactSection(id), new_device)) return;
    const std::vector<CalendarDate>& old_dates = old_report.Facts(id).driver_dates;
    const std::vector<CalendarDate>& new_dates = new_report.Facts(id).driver_dates;
    if (i >= old_dates.size() || j >= new_dates.size()) return;
    const CalendarDate before = old_dates[i];
    const CalendarDate after = new_dates[j];
    if (!before.known() || !after.known()) return;
    if (before == after) return;
    change.old_date = IsoDate(before);
    change.new_date = IsoDate(after);
  }

  // Entries by name, an entry unchanged in every field matched with its
  // twin first; an entry of both sides whose fields differ is one change.
  void Entries(DiffPart part, std::string_view category, const std::vector<Entry>& old_entries,
               const std::vector<Entry>& new_entries) {
    auto keys = [](const std::vector<Entry>& entries) {
      std::vector<MatchKey> keys;
      keys.reserve(entries.size());
      for (const Entry& entry : entries) keys.push_back({entry.name, entry.rest});
      return keys;
    };
    const Matching matching = MatchItems(keys(old_entries), keys(new_entries), MatchRule::kEntries);
    std::map<size_t, size_t> paired;
    for (const auto& [old_index, new_index] : matching.pairs) paired[new_index] = old_index;
    for (size_t j = 0; j < new_entries.size(); ++j) {
      const Entry& entry = new_entries[j];
      const auto pair = paired.find(j);
      if (pair == paired.end()) {
        ReportChange& change = Add(part, ChangeKind::kAdded);
        change.category = category;
        change.label = entry.name;
        change.new_value = entry.rest;
      } else if (!SameButForSpace(old_entries[pair->second].rest, entry.rest)) {
        ReportChange& change = Add(part, ChangeKind::kChanged);
        change.category = category;
        change.label = entry.name;
        change.old_value = old_entries[pair->second].rest;
        change.new_value = entry.rest;
      }
    }
    const size_t kept = KeptBeforeCut(matching);
    for (const size_t i : matching.only_old) {
      if (cut_here_ && i >= kept) continue;  // after the cut
      ReportChange& change = Add(part, ChangeKind::kRemoved);
      change.category = category;
      change.label = old_entries[i].name;
      change.old_value = old_entries[i].rest;
    }
  }

  // A report's lines, read loosely: a report that could not write its
  // language's letters is still the same.
  static std::string RecordKey(const ObjectView& record) {
    std::string key;
    for (size_t i = 0; i < record.size(); ++i) {
      if (record.Label(i) == kRecordLabel) continue;
      key += LooseName(record.Label(i));
      key += '\0';
      key += LooseName(record.Value(i));
      key += '\0';
    }
    return key;
  }

  std::vector<ReportChange>& changes_;
  bool cut_here_ = false;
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
    case DiffPart::Kind::kFindings:
      return "findings";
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

bool ChangesOnEveryRun(const ReportSection& section, std::string_view label) {
  for (const std::string_view every_run : section.every_run_labels) {
    if (!every_run.empty() && every_run == label) return true;
  }
  return false;
}

ReportDiff DiffReports(const Reading& old_report, const Reading& new_report, bool all) {
  ReportDiff diff;
  std::vector<ReportChange>& changes = diff.changes;
  NoteMachines(old_report, new_report, diff.notes);
  const DiffScope scope = ScopeOf(old_report, new_report);
  AddFindingChanges(old_report, new_report, scope, changes);
  Comparison comparison(changes);
  if (old_report.Version() != new_report.Version()) {
    ReportChange& change = comparison.Add(DiffPart::Version(), ChangeKind::kChanged);
    change.old_value = old_report.Version();
    change.new_value = new_report.Version();
  }
  diff.notes.new_not_whole = scope.new_not_whole;
  diff.notes.new_partial = !new_report.verdict.whole();
  for (size_t s = 0; s < kFactSectionCount; ++s) {
    const FactSectionId id{static_cast<std::uint8_t>(s)};
    if (scope.Missing(id)) {
      diff.notes.not_compared.emplace_back(kFactSections[s]->title);
      continue;
    }
    comparison.CutHere(scope.CutIn(id));
    switch (kFactSections[s]->shape) {
      case SectionShape::kDevices:
      case SectionShape::kUsbTree:
        comparison.Devices(id, old_report, new_report);
        break;
      case SectionShape::kErrorReports:
        comparison.ErrorReports(id, old_report, new_report);
        break;
      case SectionShape::kCategories:
        comparison.Categories(id, old_report, new_report);
        break;
      case SectionShape::kNone:
      case SectionShape::kObject:
        comparison.ObjectSection(id, old_report, new_report);
        break;
    }
  }
  for (size_t s = 0; s < kListCount; ++s) {
    // A list whose section is read as devices is compared as its devices.
    const size_t facts = FactSectionOf(kListSections[s].rule.title);
    if (facts != kFactSectionCount && kFactSections[facts]->shape == SectionShape::kDevices) {
      continue;
    }
    if (scope.ListMissing(s)) {
      // "DirectShow Filters", a section and the list of its first heading,
      // is said once.
      std::vector<std::string>& missing = diff.notes.not_compared;
      if (std::find(missing.begin(), missing.end(), ListTitle(s)) == missing.end()) {
        missing.emplace_back(ListTitle(s));
      }
      continue;
    }
    comparison.CutHere(scope.ListCut(s));
    comparison.List(s, old_report, new_report);
  }
  diff.notes.dates_moved_an_hour = MarkDatesMovedAnHour(changes);
  if (!all) {
    changes.erase(std::remove_if(changes.begin(), changes.end(),
                                 [](const ReportChange& change) {
                                   return change.rank == ChangeRank::kEveryRun;
                                 }),
                  changes.end());
  }
  return diff;
}

std::vector<ReportChange> CompareReports(const Reading& old_report, const Reading& new_report,
                                         bool all) {
  return DiffReports(old_report, new_report, all).changes;
}

bool DiffCounts(const std::vector<ReportChange>& changes) {
  return std::any_of(changes.begin(), changes.end(), [](const ReportChange& change) {
    return change.rank != ChangeRank::kEveryRun;
  });
}

}  // namespace quelmora
