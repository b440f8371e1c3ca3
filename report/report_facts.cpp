#include "report/report_facts.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "report/text.h"

namespace quelmora {

namespace {

// A label table that grew past this many slots is made anew for the next
// object rather than cleared slot by slot.
constexpr size_t kKeptSlots = 4096;

// " #" and ten digits.
constexpr size_t kMostANumberAdds = 12;

bool IsDashLine(std::u16string_view line) {
  const std::u16string_view text = Trim(line);
  return !text.empty() && text.find_first_not_of(u'-') == std::u16string_view::npos;
}

size_t Indent(std::u16string_view line) {
  size_t i = 0;
  while (i < line.size() && IsBlankChar(line[i])) ++i;
  return i;
}

std::u16string NumberText(size_t number) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + number % 10));
    number /= 10;
  } while (number != 0);
  return digits;
}

struct SectionSpan {
  size_t section;     // index into kFactSections
  size_t body_begin;  // the line after the closing dashes
  size_t body_end;    // the next title's opening dashes, or the end
};

// A title is a line right after a line of dashes, closed by another line
// of dashes within the next two lines ("Video Capture Devices" has
// "Number of Devices: 0" between); its body runs to the next title's
// opening dashes. A title's closing dashes open no other: else a section
// of one line, a blank line and the next section's dashes would read as
// a title with a line below it.
std::vector<SectionSpan> FindFactSections(const TextLines& lines) {
  std::vector<SectionSpan> spans;
  const size_t n = lines.size();
  for (size_t i = 0; i + 2 < n; ++i) {
    if (!IsDashLine(lines[i])) continue;
    const std::u16string_view title = Trim(lines[i + 1]);
    if (title.empty() || IsDashLine(title)) continue;
    size_t close = i + 2;
    if (!IsDashLine(lines[close])) {
      if (++close == n || !IsDashLine(lines[close])) continue;
    }
    // Every title ends the body of the one before it, read or not.
    if (!spans.empty() && spans.back().body_end == n) spans.back().body_end = i;
    size_t section = kFactSectionCount;
    for (size_t s = 0; s < kFactSectionCount; ++s) {
      if (kFactSections[s].title == title) section = s;
    }
    spans.push_back({section, close + 1, n});
    i = close;
  }
  return spans;
}

// The labelled lines of one body. In a device section a run of non-blank
// lines is one device; in the others all runs make one object.
void ReadBody(const TextLines& lines, size_t begin, size_t end, bool devices,
              FactObjects& objects) {
  bool object_open = !devices && !objects.empty();
  bool value_above = false;     // a fact of this run that a line may continue
  size_t colon_above = 0;       // where the colon of that fact's line is
  bool labelled_above = false;  // whether that fact had a label at all
  for (size_t k = begin; k < end; ++k) {
    const std::u16string_view line = lines[k];
    if (IsDashLine(line)) continue;
    if (IsBlank(line)) {
      value_above = false;
      if (devices) object_open = false;
      continue;
    }
    if (!object_open) {
      objects.BeginObject();
      object_open = true;
    }
    const size_t colon = line.find(u':');
    const bool has_colon = colon != std::u16string_view::npos;
    // A line without a colon, or one indented past the colon of the
    // labelled line above (the report aligns labels on their colons),
    // continues the value above.
    if (value_above && (!has_colon || (labelled_above && Indent(line) > colon_above))) {
      objects.Continue(Trim(line));
      continue;
    }
    if (has_colon) {
      objects.Add(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    } else {
      // A run that starts without a label: kept under the empty label.
      objects.Add(u"", Trim(line));
    }
    value_above = true;
    labelled_above = has_colon;
    colon_above = colon;
  }
}

}  // namespace

Fact FactList::operator[](size_t index) const {
  return {owner_->Label(begin_ + index), owner_->Value(begin_ + index)};
}

std::optional<std::u16string_view> FactList::Find(std::u16string_view label) const {
  for (size_t i = begin_; i < end_; ++i) {
    if (owner_->Label(i) == label) return owner_->Value(i);
  }
  return std::nullopt;
}

FactList FactObjects::operator[](size_t index) const {
  const size_t begin = index == 0 ? 0 : object_ends_[index - 1];
  return FactList(*this, begin, object_ends_[index]);
}

std::u16string_view FactObjects::Label(size_t field) const {
  const size_t begin = field == 0 ? 0 : fields_[field - 1].value_end;
  return std::u16string_view(text_).substr(begin, fields_[field].label_end - begin);
}

std::u16string_view FactObjects::Value(size_t field) const {
  const size_t begin = fields_[field].label_end;
  return std::u16string_view(text_).substr(begin, fields_[field].value_end - begin);
}

void FactObjects::Append(std::u16string_view text) {
  // Offsets are 32-bit: refuse to grow past them rather than wrap.
  if (text_.size() + text.size() > UINT32_MAX) throw std::length_error("facts too long");
  text_.append(text);
}

// Grows `buffer` so that `more` fit without moving it again, by at least
// doubling: a report that repeats a section ten thousand times must not
// copy its facts ten thousand times.
template <typename Buffer>
void MakeRoom(Buffer& buffer, size_t more) {
  const size_t needed = buffer.size() + more;
  if (needed > buffer.capacity()) buffer.reserve(std::max(needed, 2 * buffer.capacity()));
}

void FactObjects::Reserve(size_t characters, size_t lines) {
  MakeRoom(text_, characters);
  MakeRoom(fields_, lines);
}

size_t FactObjects::FindSlot(std::u16string_view label) const {
  const size_t mask = slots_.size() - 1;
  size_t slot = std::hash<std::u16string_view>()(label) & mask;
  while (slots_[slot] != 0 && Label(slots_[slot] - 1) != label) slot = (slot + 1) & mask;
  return slot;
}

void FactObjects::Index(std::uint32_t field) {
  // At most half full, so that probes stay short.
  if (2 * (used_slots_.size() + 1) > slots_.size()) {
    std::vector<std::uint32_t> fields;
    fields.reserve(used_slots_.size());
    for (const std::uint32_t slot : used_slots_) fields.push_back(slots_[slot] - 1);
    slots_.assign(std::max<size_t>(16, 2 * slots_.size()), 0);
    used_slots_.clear();
    for (const std::uint32_t old : fields) {
      const size_t slot = FindSlot(Label(old));
      slots_[slot] = old + 1;
      used_slots_.push_back(static_cast<std::uint32_t>(slot));
    }
  }
  const size_t slot = FindSlot(Label(field));
  slots_[slot] = field + 1;
  used_slots_.push_back(static_cast<std::uint32_t>(slot));
}

void FactObjects::ClearIndex() {
  if (slots_.size() > kKeptSlots) {
    // One huge object must not make every later one pay for its table.
    slots_.assign(16, 0);
  } else {
    for (const std::uint32_t slot : used_slots_) slots_[slot] = 0;
  }
  used_slots_.clear();
  times_seen_.clear();
}

void FactObjects::BeginObject() {
  ClearIndex();
  object_ends_.push_back(static_cast<std::uint32_t>(fields_.size()));
}

void FactObjects::AddField(std::u16string_view label, std::u16string_view value) {
  Append(label);
  const auto label_end = static_cast<std::uint32_t>(text_.size());
  Append(value);
  fields_.push_back({label_end, static_cast<std::uint32_t>(text_.size())});
  object_ends_.back() = static_cast<std::uint32_t>(fields_.size());
  times_seen_.push_back(1);
  Index(static_cast<std::uint32_t>(fields_.size() - 1));
}

void FactObjects::Add(std::u16string_view label, std::u16string_view value) {
  if (slots_.empty()) slots_.assign(16, 0);
  const std::uint32_t seen = slots_[FindSlot(label)];
  if (seen == 0) return AddField(label, value);
  // The first value stays under the label; the n-th is kept as "label #n"
  // ("#n" for the empty label), or a higher number should the report use
  // that name itself.
  const size_t first_field = object_ends_.size() < 2 ? 0 : object_ends_[object_ends_.size() - 2];
  std::uint32_t& times = times_seen_[seen - 1 - first_field];
  std::u16string numbered;
  do {
    ++times;
    numbered.assign(label);
    numbered += label.empty() ? u"#" : u" #";
    numbered += NumberText(times);
  } while (slots_[FindSlot(numbered)] != 0);
  AddField(numbered, value);
}

void FactObjects::Continue(std::u16string_view more) {
  Append(u"\n");
  Append(more);
  fields_.back().value_end = static_cast<std::uint32_t>(text_.size());
}

ReportFacts ReadFacts(const TextLines& lines) {
  ReportFacts facts;
  for (const SectionSpan& span : FindFactSections(lines)) {
    if (span.section == kFactSectionCount) continue;
    FactObjects& objects = facts.sections[span.section];
    objects.MarkFound();
    size_t characters = 0;
    for (size_t k = span.body_begin; k < span.body_end; ++k) characters += lines[k].size();
    const size_t body_lines = span.body_end - std::min(span.body_begin, span.body_end);
    // A numbered label's " #n" is the most a line can grow by.
    objects.Reserve(characters + kMostANumberAdds * body_lines, body_lines);
    ReadBody(lines, span.body_begin, span.body_end, kFactSections[span.section].devices, objects);
  }
  return facts;
}

}  // namespace quelmora
