#include "tools/diff_format.h"

#include <algorithm>

#include "report/text_convert.h"
#include "tools/json_writer.h"

namespace quelmora {

namespace {

bool IsDevicePart(DiffPart part) {
  return part == DiffPart::kDisplayDevices || part == DiffPart::kSoundDevices ||
         part == DiffPart::kSoundCaptureDevices;
}

bool IsListPart(DiffPart part) {
  return part >= DiffPart::kDebugLevels;
}

// How a line names the part: its JSON key in words ("debug levels",
// "directshow filters"); a device part names one device.
std::string TextPart(const ReportChange& change) {
  std::string name(DiffPartKey(change.part));
  std::replace(name.begin(), name.end(), '_', ' ');
  if (!IsDevicePart(change.part)) return name;
  name.pop_back();  // "display devices": "display device"
  return name + " \"" + ToUtf8(change.device) + "\"";
}

// A value on one line: the report's own line breaks become spaces, and an
// empty value says so.
std::string Shown(std::u16string_view value) {
  if (value.empty()) return "(empty)";
  std::string text = ToUtf8(value);
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

std::string Line(const ReportChange& change) {
  std::string line = TextPart(change) + ": ";
  const bool whole_device = IsDevicePart(change.part) && change.label.empty();
  if (whole_device) return line + (change.kind == ChangeKind::kAdded ? "added" : "removed");
  if (change.kind == ChangeKind::kAdded) line += "+ ";
  if (change.kind == ChangeKind::kRemoved) line += "- ";
  if (!change.label.empty()) line += ToUtf8(change.label);
  switch (change.kind) {
    case ChangeKind::kChanged:
      if (!change.label.empty()) line += ": ";
      return line + Shown(change.old_value) + " -> " + Shown(change.new_value);
    case ChangeKind::kAdded:
      return change.new_value.empty() ? line : line + ": " + Shown(change.new_value);
    case ChangeKind::kRemoved:
      return change.old_value.empty() ? line : line + ": " + Shown(change.old_value);
  }
  return line;
}

}  // namespace

void WriteDiffText(const std::vector<ReportChange>& changes,
                   const std::function<void(std::string_view)>& write) {
  if (changes.empty()) write("no change\n");
  for (const ReportChange& change : changes) write(Line(change) + "\n");
}

void AppendDiffJson(std::string& out, std::string_view old_path, std::string_view new_path,
                    const std::vector<ReportChange>& changes) {
  JsonWriter json(out);
  json.BeginObject();
  json.Key("old");
  json.String(old_path);
  json.Key("new");
  json.String(new_path);
  json.Key("changes");
  json.BeginArray();
  for (const ReportChange& change : changes) {
    json.BeginObject();
    json.Key("part");
    json.String(DiffPartKey(change.part));
    if (IsDevicePart(change.part)) {
      json.Key("device");
      json.String(change.device);
    }
    if (!change.label.empty() || IsListPart(change.part)) {
      json.Key(IsListPart(change.part) ? "entry" : "label");
      json.String(change.label);
    }
    json.Key("change");
    json.String(change.kind == ChangeKind::kChanged ? "changed"
                : change.kind == ChangeKind::kAdded ? "added"
                                                    : "removed");
    const bool whole_device = IsDevicePart(change.part) && change.label.empty();
    if (!whole_device && change.kind != ChangeKind::kAdded) {
      json.Key("old");
      json.String(change.old_value);
    }
    if (!whole_device && change.kind != ChangeKind::kRemoved) {
      json.Key("new");
      json.String(change.new_value);
    }
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  out.push_back('\n');
}

}  // namespace quelmora
