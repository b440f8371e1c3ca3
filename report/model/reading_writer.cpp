#include "report/model/reading_writer.h"

#include <utility>

#include "report/base/text.h"

namespace quelmora {

namespace {

// What a repeated label's number follows ("Driver #2").
constexpr std::string_view kNumberMark = " #";

}  // namespace

ReadingWriter::LabelUse& ReadingWriter::UseOf(FactSectionId id) {
  return FactSection(id).shape == SectionShape::kObject ? uses_[id.index] : devices_use_;
}

std::uint32_t ReadingWriter::ObjectStamp(FactSectionId id) const {
  // A section that is one object may come again, its object with it.
  return FactSection(id).shape == SectionShape::kObject
             ? static_cast<std::uint32_t>(reading_.sections[id.index].objects.size())
             : objects_begun_;
}

void ReadingWriter::BeginObject(FactSectionId id) {
  ++objects_begun_;
  UseOf(id).after = 0;
  SectionFacts& section = Facts(id);
  section.objects.push_back({static_cast<std::uint32_t>(section.facts.size()), 0});
  last_fact_ = nullptr;
  for (const std::string_view key : FactSection(id).own_keys) {
    if (key.empty()) break;
    TakeLabel(id, key);
  }
}

void ReadingWriter::Hold(LabelUse& use, LabelId label, std::uint32_t object) {
  if (label >= use.object.size()) {
    use.object.resize(label + 1, 0);
    use.times.resize(label + 1, 0);
  }
  use.object[label] = object;
  use.times[label] = 1;
}

LabelId ReadingWriter::TakeLabel(FactSectionId id, std::string_view label) {
  const std::uint32_t object = ObjectStamp(id);
  LabelUse& use = UseOf(id);
  LabelId plain = use.after < use.next.size() ? use.next[use.after] : kNoLabel;
  if (plain == kNoLabel || reading_.Label(plain) != label) {
    plain = reading_.labels.Intern(label, fixed_);
  }
  if (use.after >= use.next.size()) use.next.resize(use.after + 1, kNoLabel);
  use.next[use.after] = plain;
  use.after = plain + 1;
  if (!Holds(use, plain, object)) {
    Hold(use, plain, object);
    return plain;
  }
  // The first value stays under the label; the n-th is kept as "label #n"
  // ("#n" for the empty label), or a higher number should the report use
  // that name itself.
  std::uint32_t times = use.times[plain];
  LabelId numbered = kNoLabel;
  do {
    ++times;
    numbered = NumberedLabel(plain, label, times);
  } while (Holds(use, numbered, object));
  use.times[plain] = times;
  Hold(use, numbered, object);
  return numbered;
}

LabelId ReadingWriter::NumberedLabel(LabelId plain, std::string_view label, std::uint32_t times) {
  if (plain >= numbered_labels_.size()) numbered_labels_.resize(plain + 1);
  std::vector<LabelId>& made = numbered_labels_[plain];
  const size_t place = times - 2;  // "#2" first
  if (place < made.size() && made[place] != kNoLabel) return made[place];
  numbered_.assign(label);
  numbered_ += label.empty() ? kNumberMark.substr(1) : kNumberMark;
  AppendNumber(numbered_, times);
  const LabelId id = reading_.labels.Intern(numbered_, fixed_);
  if (place >= made.size()) made.resize(place + 1, kNoLabel);
  made[place] = id;
  return id;
}

void ReadingWriter::AddFact(FactSectionId id, std::string_view label, std::string_view value) {
  const LabelId taken = TakeLabel(id, label);
  SectionFacts& section = Facts(id);
  section.facts.push_back({taken, values_.Append(value)});
  ++section.objects.back().count;
  last_fact_ = &section.facts.back();
}

void ReadingWriter::ReserveLabel(FactSectionId id, std::string_view label) {
  TakeLabel(id, label);
}

void ReadingWriter::ContinueFact(std::string_view more, Joined joined) {
  Span& value = last_fact_->value;
  if (!(joined == Joined::kNotAfterNothing && value.empty())) values_.Extend(value, "\n");
  values_.Extend(value, more);
}

void ReadingWriter::BeginCategory(FactSectionId id, std::string_view heading) {
  SectionFacts& section = Facts(id);
  section.categories.push_back(
      {fixed_.Append(heading), static_cast<std::uint32_t>(section.entries.size()), 0});
}

// An entry's text is a value's, so that a line that continues its name
// extends it where it lies.
void ReadingWriter::AddCategoryEntry(FactSectionId id, std::string_view entry) {
  SectionFacts& section = Facts(id);
  if (section.categories.empty()) BeginCategory(id, {});
  const size_t comma = entry.find(',');
  section.entries.push_back({values_.Append(entry), comma == std::string_view::npos
                                                        ? ListEntry::kNoComma
                                                        : static_cast<std::uint32_t>(comma)});
  ++section.categories.back().count;
  last_fact_ = nullptr;
}

void ReadingWriter::ContinueCategoryEntry(FactSectionId id, std::string_view more) {
  ListEntry& entry = Facts(id).entries.back();
  const std::uint32_t before = entry.line.size + 1;
  values_.Extend(entry.line, "\n");
  values_.Extend(entry.line, more);
  if (!entry.has_fields()) {
    if (const size_t comma = more.find(','); comma != std::string_view::npos) {
      entry.comma = before + static_cast<std::uint32_t>(comma);
    }
  }
}

void ReadingWriter::AddListLine(size_t list, std::string_view line) {
  reading_.lists[list].lines.push_back(fixed_.Append(line));
}

void ReadingWriter::AddListEntry(size_t list, std::string_view entry) {
  const size_t comma = entry.find(',');
  reading_.lists[list].entries.push_back(
      {fixed_.Append(entry),
       comma == std::string_view::npos ? ListEntry::kNoComma : static_cast<std::uint32_t>(comma)});
}

Reading ReadingWriter::Finish() {
  Reading done = std::move(reading_);
  reading_ = Reading();
  fixed_ = TextArena::Writer(reading_.text);
  values_ = TextArena::Writer(reading_.text);
  for (LabelUse& use : uses_) use = LabelUse();
  devices_use_ = LabelUse();
  objects_begun_ = 0;
  numbered_labels_.clear();
  last_fact_ = nullptr;
  return done;
}

std::string_view UnnumberedLabel(std::string_view label) {
  size_t mark = label.rfind(kNumberMark);
  size_t digits = mark + kNumberMark.size();
  if (mark == std::string_view::npos) {
    if (!StartsWith(label, kNumberMark.substr(1))) return label;
    mark = 0;  // the empty label's number: "#2"
    digits = 1;
  }
  if (digits == label.size()) return label;
  for (size_t at = digits; at < label.size(); ++at) {
    if (!IsDigit(label[at])) return label;
  }
  return label.substr(0, mark);
}

}  // namespace quelmora
