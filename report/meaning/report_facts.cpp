#include "report/meaning/report_facts.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "report/base/memory_settings.h"
#include "report/base/text.h"

namespace quelmora {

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
  const Field& f = fields_[field];
  return blocks_[f.block].view().substr(f.begin, f.label_size);
}

std::u16string_view FactObjects::Value(size_t field) const {
  const Field& f = fields_[field];
  return blocks_[f.block].view().substr(f.begin + f.label_size, f.value_size);
}

TextBlock& FactObjects::BlockFor(size_t units) {
  // Offsets are 32-bit: refuse to grow past them rather than wrap.
  if (units > UINT32_MAX / 2) throw std::length_error("facts too long");
  if (blocks_.empty() || blocks_.back().room() < units) {
    // Small blocks while the facts are few; past a few hundred kilobytes,
    // large ones, which fill with few faults.
    const size_t size = block_units_ >= kSmallFactBlocksUpTo ? kLargeBlockUnits
                        : blocks_.empty()                ? kFirstFactBlockUnits
                                                         : std::min(kFactBlockUnits, 2 * block_units_);
    blocks_.emplace_back(std::max(size, 2 * units));
    block_units_ += blocks_.back().capacity();
  }
  return blocks_.back();
}

// FNV-1a over the label's units: labels are short, and a call into a
// general hash costs more than the label.
std::uint32_t FactObjects::HashOf(std::u16string_view label) {
  std::uint32_t hash = 2166136261u;
  for (const char16_t c : label) hash = (hash ^ c) * 16777619u;
  return hash;
}

size_t FactObjects::FindSlot(std::u16string_view label, std::uint32_t hash) const {
  const size_t mask = slots_.size() - 1;
  size_t slot = hash & mask;
  while (slots_[slot].field != 0 &&
         (slots_[slot].hash != hash || Label(slots_[slot].field - 1) != label)) {
    slot = (slot + 1) & mask;
  }
  return slot;
}

void FactObjects::Index(std::uint32_t field, std::uint32_t hash) {
  // At most half full, so that probes stay short.
  if (2 * (used_slots_.size() + 1) > slots_.size()) {
    std::vector<Slot> used;
    used.reserve(used_slots_.size());
    for (const std::uint32_t slot : used_slots_) used.push_back(slots_[slot]);
    slots_.assign(std::max<size_t>(16, 2 * slots_.size()), Slot());
    used_slots_.clear();
    const size_t mask = slots_.size() - 1;
    for (const Slot& old : used) {
      // Labels in one object differ: a free slot is found by the hash alone.
      size_t slot = old.hash & mask;
      while (slots_[slot].field != 0) slot = (slot + 1) & mask;
      slots_[slot] = old;
      used_slots_.push_back(static_cast<std::uint32_t>(slot));
    }
  }
  const size_t slot = FindSlot(Label(field), hash);
  slots_[slot] = {field + 1, hash};
  used_slots_.push_back(static_cast<std::uint32_t>(slot));
}

void FactObjects::ClearIndex() {
  if (slots_.size() > kKeptLabelSlots) {
    // One huge object must not make every later one pay for its table.
    slots_.assign(16, Slot());
  } else {
    for (const std::uint32_t slot : used_slots_) slots_[slot] = Slot();
  }
  used_slots_.clear();
  times_seen_.clear();
}

void FactObjects::BeginObject() {
  ClearIndex();
  object_ends_.push_back(static_cast<std::uint32_t>(fields_.size()));
}

void FactObjects::AddField(std::u16string_view label, std::u16string_view value,
                           std::uint32_t hash) {
  TextBlock& block = BlockFor(label.size() + value.size());
  const auto begin = static_cast<std::uint32_t>(block.size());
  block.Append(label);
  block.Append(value);
  fields_.push_back({static_cast<std::uint32_t>(blocks_.size() - 1), begin,
                     static_cast<std::uint32_t>(label.size()),
                     static_cast<std::uint32_t>(value.size())});
  object_ends_.back() = static_cast<std::uint32_t>(fields_.size());
  times_seen_.push_back(1);
  Index(static_cast<std::uint32_t>(fields_.size() - 1), hash);
}

void FactObjects::Add(std::u16string_view label, std::u16string_view value) {
  if (slots_.empty()) slots_.assign(16, Slot());
  const std::uint32_t hash = HashOf(label);
  const std::uint32_t seen = slots_[FindSlot(label, hash)].field;
  if (seen == 0) return AddField(label, value, hash);
  // The first value stays under the label; the n-th is kept as "label #n"
  // ("#n" for the empty label), or a higher number should the report use
  // that name itself.
  const size_t first_field = object_ends_.size() < 2 ? 0 : object_ends_[object_ends_.size() - 2];
  std::uint32_t& times = times_seen_[seen - 1 - first_field];
  std::u16string numbered;
  std::uint32_t numbered_hash = 0;
  do {
    ++times;
    numbered.assign(label);
    numbered += label.empty() ? u"#" : u" #";
    numbered += NumberText(times);
    numbered_hash = HashOf(numbered);
  } while (slots_[FindSlot(numbered, numbered_hash)].field != 0);
  AddField(numbered, value, numbered_hash);
}

void FactObjects::Continue(std::u16string_view more, Joined joined) {
  Field& last = fields_.back();
  const size_t field_size = last.label_size + last.value_size;
  const size_t line_feed = joined == Joined::kNotAfterNothing && last.value_size == 0 ? 0 : 1;
  if (blocks_.back().room() < line_feed + more.size()) {
    // The field moves whole to a block with room for it: a label and its
    // value stay together. The new block is twice as large as needed, so
    // that a value that goes on for many lines moves seldom.
    const std::u16string_view old = blocks_.back().view().substr(last.begin, field_size);
    TextBlock& moved = BlockFor(field_size + line_feed + more.size());
    last.begin = static_cast<std::uint32_t>(moved.size());
    last.block = static_cast<std::uint32_t>(blocks_.size() - 1);
    moved.Append(old);
  }
  TextBlock& target = blocks_.back();
  if (line_feed != 0) target.Append(u'\n');
  target.Append(more);
  last.value_size += static_cast<std::uint32_t>(line_feed + more.size());
}

}  // namespace quelmora
