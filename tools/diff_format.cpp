#include "tools/diff_format.h"

#include <algorithm>
#include <utility>

#include "report/encoding/text_convert.h"
#include "tools/json_writer.h"

namespace quelmora {

namespace {

// Text on one line: the report's own line breaks become spaces.
std::string OneLine(std::string_view value) {
  std::string text = ValidUtf8(value);
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

// A value on one line, and an empty value says so.
std::string Shown(std::string_view value) {
  if (value.empty()) return "(empty)";
  return OneLine(value);
}

std::string Times(size_t count) {
  return "\xC3\x97" + std::to_string(count);  // "×3"
}

// How a line names the part: its JSON key in words ("debug levels",
// "directshow filters"); a device part names one device, and what tells it
// from others of its name when that is needed.
std::string TextPart(const ReportChange& change) {
  std::string name(DiffPartKey(change.part));
  std::replace(name.begin(), name.end(), '_', ' ');
  if (change.part.IsCategories()) {
    // "directshow categories": "directshow category "Video Capture Sources""
    name.resize(name.size() - 3);
    return name + "y \"" + OneLine(change.category) + "\"";
  }
  if (!change.part.IsDevices()) return name;
  name.pop_back();  // "display devices": "display device"
  name += " \"" + ValidUtf8(change.device) + "\"";
  const bool counted = change.part.Section()->counted;
  if (!change.identity.empty() &&
      (counted || change.named_alike || change.kind == ChangeKind::kMoved)) {
    name += " (" + ValidUtf8(change.identity_label) + " " + ValidUtf8(change.identity) + ")";
  }
  return name;
}

// The line of a change, without its part.
std::string What(const ReportChange& change) {
  const bool whole_device = change.part.IsDevices() && change.label.empty();
  switch (change.kind) {
    case ChangeKind::kMoved:
      return "moved to \"" + ValidUtf8(change.new_value) + "\"";
    case ChangeKind::kCount:
      if (!change.part.IsDevices()) return std::to_string(change.new_count) + " new";
      return Times(change.old_count) + " -> " + Times(change.new_count);
    case ChangeKind::kAdded:
      if (whole_device) return change.new_count > 1 ? "added " + Times(change.new_count) : "added";
      break;
    case ChangeKind::kRemoved:
      if (whole_device) {
        return change.old_count > 1 ? "removed " + Times(change.old_count) : "removed";
      }
      break;
    case ChangeKind::kChanged:
      break;
  }
  std::string line;
  if (change.kind == ChangeKind::kAdded) line += "+ ";
  if (change.kind == ChangeKind::kRemoved) line += "- ";
  // An entry's name the tool wrote on two lines is one line's.
  if (!change.label.empty()) {
    line += change.part.IsCategories() ? OneLine(change.label) : ValidUtf8(change.label);
  }
  switch (change.kind) {
    case ChangeKind::kChanged:
      // A driver date both reports settle, as a date a reader need not
      // decode: "driver date: 2025-06-11 -> 2025-08-06".
      if (!change.old_date.empty())
        return "driver date: " + change.old_date + " -> " + change.new_date;
      if (!change.label.empty()) line += ": ";
      return line + Shown(change.old_value) + " -> " + Shown(change.new_value);
    case ChangeKind::kAdded:
      return change.new_value.empty() ? line : line + ": " + Shown(change.new_value);
    case ChangeKind::kRemoved:
      return change.old_value.empty() ? line : line + ": " + Shown(change.old_value);
    case ChangeKind::kMoved:
    case ChangeKind::kCount:
      break;
  }
  return line;
}

bool SameDevice(const ReportChange& a, const ReportChange& b) {
  return a.part == b.part && a.device == b.device && a.identity == b.identity;
}

// "usb devices", "error reports": a part's key in words.
std::string PartName(DiffPart part) {
  std::string name(DiffPartKey(part));
  std::replace(name.begin(), name.end(), '_', ' ');
  return name;
}

// The entries added, removed and changed of each category, in one line:
// "Video Capture Sources" 1 added; "Audio Renderers" 2 removed.
std::string FoldedCategories(const std::vector<ReportChange>& changes, size_t begin, size_t end) {
  struct Counts {
    std::string_view category;
    size_t added = 0, removed = 0, changed = 0;
  };
  std::vector<Counts> categories;
  for (size_t i = begin; i < end; ++i) {
    if (categories.empty() || categories.back().category != changes[i].category) {
      categories.push_back({changes[i].category});
    }
    Counts& counts = categories.back();
    (changes[i].kind == ChangeKind::kAdded     ? counts.added
     : changes[i].kind == ChangeKind::kRemoved ? counts.removed
                                               : counts.changed)++;
  }
  std::string line;
  for (const Counts& counts : categories) {
    if (!line.empty()) line += "; ";
    line += '"';
    line += OneLine(counts.category);
    line += '"';
    const char* separator = " ";
    for (const auto& [count, what] :
         {std::pair{counts.added, "added"}, std::pair{counts.removed, "removed"},
          std::pair{counts.changed, "changed"}}) {
      if (count == 0) continue;
      line += separator + std::to_string(count) + " " + what;
      separator = ", ";
    }
  }
  return line + " (--all shows them)";
}

// The changes [begin, end) of one part in one line: the error reports new
// in the second report, those alike counted, the most first; or how many
// devices were added, removed and changed.
std::string FoldedPart(const std::vector<ReportChange>& changes, size_t begin, size_t end) {
  if (changes[begin].part.IsCategories()) return FoldedCategories(changes, begin, end);
  if (changes[begin].part.Section()->shape == SectionShape::kErrorReports) {
    std::vector<std::pair<std::string_view, size_t>> groups;
    size_t count = 0;
    for (size_t i = begin; i < end; ++i) {
      if (changes[i].kind != ChangeKind::kAdded) continue;
      ++count;
      auto group = std::find_if(groups.begin(), groups.end(),
                                [&](const auto& g) { return g.first == changes[i].label; });
      if (group == groups.end()) {
        groups.emplace_back(changes[i].label, 1);
      } else {
        ++group->second;
      }
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string line = std::to_string(count) + " new:";
    for (size_t g = 0; g < groups.size(); ++g) {
      line += (g == 0 ? " " : "; ") + ValidUtf8(groups[g].first) + " " + Times(groups[g].second);
    }
    return line;
  }
  size_t added = 0;
  size_t removed = 0;
  size_t changed = 0;
  for (size_t i = begin; i < end; ++i) {
    const ReportChange& change = changes[i];
    const bool whole = change.label.empty();
    if (whole && change.kind == ChangeKind::kAdded) {
      added += std::max<size_t>(change.new_count, 1);
    } else if (whole && change.kind == ChangeKind::kRemoved) {
      removed += std::max<size_t>(change.old_count, 1);
    } else if (i == begin || !SameDevice(change, changes[i - 1]) || whole) {
      ++changed;  // a device, however many of its labels
    }
  }
  std::string line;
  auto add = [&](size_t count, const char* what) {
    if (count == 0) return;
    if (!line.empty()) line += ", ";
    line += std::to_string(count) + " " + what;
  };
  add(added, "added");
  add(removed, "removed");
  add(changed, "changed");
  return line + " (--all shows them)";
}

// A finding new in the second report, or gone from it:
//   finding new: problem gpu-reset: The display driver stopped responding ...
//   finding gone: warning disk-nearly-full: Drive C: has only 3.2 GB of 123.0 GB free; ...
std::string FindingChangeLine(const ReportChange& change) {
  const bool added = change.kind == ChangeKind::kAdded;
  return std::string(added ? "finding new: " : "finding gone: ") + std::string(change.level) + " " +
         ValidUtf8(change.label) + ": " + ValidUtf8(added ? change.new_value : change.old_value);
}

// The changes [begin, end) of one of the window's lists: what was added or
// removed one by one, and the entries whose fields changed (a new version
// of each of Windows' own filters after an update) in one line, when
// there are several:
//   directshow filters: 47 versions changed (--all shows them)
void WriteList(const std::vector<ReportChange>& changes, size_t begin, size_t end,
               const std::function<void(std::string_view)>& write) {
  size_t changed = 0;
  bool versions = true;  // every change is in the last field alone
  for (size_t i = begin; i < end; ++i) {
    if (changes[i].kind != ChangeKind::kChanged) continue;
    ++changed;
    const std::string_view before = changes[i].old_value;
    const std::string_view after = changes[i].new_value;
    const size_t old_comma = before.rfind(',');
    const size_t new_comma = after.rfind(',');
    versions = versions && old_comma != std::string_view::npos &&
               new_comma != std::string_view::npos &&
               before.substr(0, old_comma) == after.substr(0, new_comma);
  }
  for (size_t i = begin; i < end; ++i) {
    if (changed < 2 || changes[i].kind != ChangeKind::kChanged) write(DiffLine(changes[i]) + "\n");
  }
  if (changed < 2) return;
  write(PartName(changes[begin].part) + ": " + std::to_string(changed) +
        (versions ? " versions changed" : " entries changed") + " (--all shows them)\n");
}

// "A", "A and B", "A, B and C".
template <typename Words>
std::string InWords(const Words& words) {
  std::string text;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? " and " : ", ";
    text += words[i];
  }
  return text;
}

}  // namespace

std::string TwoMachinesLine(const DiffNotes& notes) {
  if (notes.machine_labels.empty()) return {};
  return "two machines: " + OneLine(notes.old_machine) + " and " + OneLine(notes.new_machine) +
         " (their " + InWords(notes.machine_labels) +
         (notes.machine_labels.size() == 1 ? " differs)\n" : " differ)\n");
}

std::string DiffLine(const ReportChange& change) {
  if (change.part.kind == DiffPart::Kind::kFindings) return FindingChangeLine(change);
  return TextPart(change) + ": " + What(change);
}

void WriteDiffText(const std::vector<ReportChange>& changes, bool all,
                   const std::function<void(std::string_view)>& write, const DiffNotes& notes) {
  if (!notes.not_compared.empty()) {
    std::string line = std::string("not compared: NEW ") +
                       (notes.new_partial ? "is partial (" : "may be cut (") +
                       ValidUtf8(notes.new_not_whole) + "); its " + InWords(notes.not_compared);
    write(line + (notes.not_compared.size() == 1 ? " is missing\n" : " are missing\n"));
  }
  if (notes.dates_moved_an_hour > 0) {
    write("driver dates: all " + std::to_string(notes.dates_moved_an_hour) +
          " moved by one hour (a daylight-saving change)" + (all ? "" : ", not shown") + "\n");
  }
  if (changes.empty()) write("no change\n");
  size_t shown = 0;  // lines of the device whose changes are being written
  size_t others = 0;
  for (size_t i = 0; i < changes.size(); ++i) {
    const ReportChange& change = changes[i];
    const ReportSection* section = change.part.Section();
    if (!all && section && (section->folded || section->shape == SectionShape::kErrorReports)) {
      // A part a desk reads in one line.
      size_t end = i;
      while (end < changes.size() && changes[end].part == change.part) ++end;
      write(PartName(change.part) + ": " + FoldedPart(changes, i, end) + "\n");
      i = end - 1;
      continue;
    }
    if (!all && change.part.kind == DiffPart::Kind::kList) {
      size_t end = i;
      while (end < changes.size() && changes[end].part == change.part) ++end;
      WriteList(changes, i, end, write);
      i = end - 1;
      continue;
    }
    if (all || change.rank == ChangeRank::kFirst) {
      write(DiffLine(change) + "\n");
      ++shown;
    } else if (change.rank == ChangeRank::kOther) {
      ++others;
    }
    // The labels a device's section does not show first, in one line.
    const bool last_of_device = i + 1 == changes.size() || !SameDevice(change, changes[i + 1]);
    if (!last_of_device) continue;
    if (others > 0) {
      ReportChange device = change;
      device.label.clear();
      const std::string count = std::to_string(others);
      const std::string labels = others == 1 ? " label changed" : " labels changed";
      write(TextPart(device) + ": " + (shown > 0 ? "and " + count + " other" : count) + labels +
            " (--all shows them)\n");
    }
    shown = 0;
    others = 0;
  }
}

namespace {

// {"part":"findings","key":...,"level":...,"about":...,"change":"added"|"removed",
//  "new"|"old":<the sentence>,"text":...}
void WriteFindingChange(JsonWriter& json, const ReportChange& change) {
  const bool added = change.kind == ChangeKind::kAdded;
  json.BeginObject();
  json.Key("part");
  json.String(DiffPartKey(change.part));
  json.Key("key");
  json.String(change.label);
  json.Key("level");
  json.String(change.level);
  json.Key("about");
  json.String(change.identity);
  json.Key("change");
  json.String(ChangeKindKey(change.kind));
  json.Key(added ? "new" : "old");
  json.String(added ? change.new_value : change.old_value);
  json.Key("text");
  json.String(DiffLine(change));
  json.EndObject();
}

}  // namespace

void AppendDiffJson(std::string& out, const DiffSide& old_side, const DiffSide& new_side,
                    const std::vector<ReportChange>& changes, const DiffNotes& notes) {
  {
    JsonWriter json(out);
    json.BeginObject();
    json.Key("old");
    json.String(old_side.path);
    json.Key("new");
    json.String(new_side.path);
    if (!old_side.partial.empty()) {
      json.Key("old_partial");
      json.String(old_side.partial);
    }
    if (!new_side.partial.empty()) {
      json.Key("new_partial");
      json.String(new_side.partial);
    }
    if (!old_side.may_be_cut.empty()) {
      json.Key("old_may_be_cut");
      json.String(old_side.may_be_cut);
    }
    if (!new_side.may_be_cut.empty()) {
      json.Key("new_may_be_cut");
      json.String(new_side.may_be_cut);
    }
    if (!notes.machine_labels.empty()) {
      json.Key("two_machines");
      json.BeginArray();
      for (const std::string_view label : notes.machine_labels) json.String(label);
      json.EndArray();
    }
    if (!notes.not_compared.empty()) {
      json.Key("not_compared");
      json.BeginArray();
      for (const std::string& part : notes.not_compared) json.String(part);
      json.EndArray();
    }
    if (notes.dates_moved_an_hour > 0) {
      json.Key("dates_moved_an_hour");
      json.Number(notes.dates_moved_an_hour);
    }
    json.Key("changes");
    json.BeginArray();
    for (const ReportChange& change : changes) {
      if (change.part.kind == DiffPart::Kind::kFindings) {
        WriteFindingChange(json, change);
        continue;
      }
      const bool list = change.part.kind == DiffPart::Kind::kList || change.part.IsCategories();
      const bool devices = change.part.IsDevices();
      const bool counted = devices && change.part.Section()->counted;
      json.BeginObject();
      json.Key("part");
      json.String(DiffPartKey(change.part));
      if (devices) {
        json.Key("device");
        json.String(change.device);
        if (!change.identity.empty()) {
          json.Key("identity");
          json.String(change.identity);
        }
      }
      if (change.part.IsCategories()) {
        json.Key("category");
        json.String(change.category);
      }
      if (!change.label.empty() || list) {
        json.Key(list ? "entry" : "label");
        json.String(change.label);
      }
      json.Key("change");
      json.String(ChangeKindKey(change.kind));
      const bool whole_device = devices && change.label.empty();
      const bool values =
          (!whole_device || change.kind == ChangeKind::kMoved) && change.kind != ChangeKind::kCount;
      if (values && change.kind != ChangeKind::kAdded) {
        json.Key("old");
        json.String(change.old_value);
      }
      if (values && change.kind != ChangeKind::kRemoved) {
        json.Key("new");
        json.String(change.new_value);
      }
      if (!change.old_date.empty()) {
        json.Key("old_date");
        json.String(change.old_date);
        json.Key("new_date");
        json.String(change.new_date);
      }
      if ((counted && whole_device) || change.kind == ChangeKind::kCount) {
        json.Key("old_count");
        json.Number(change.old_count);
        json.Key("new_count");
        json.Number(change.new_count);
      }
      json.Key("text");
      json.String(DiffLine(change));
      json.EndObject();
    }
    json.EndArray();
    json.EndObject();
  }
  out.push_back('\n');
}

}  // namespace quelmora
