#include "report/model/label_table.h"

#include <cstring>

namespace quelmora {

// Eight bytes at a time, each word mixed in by a multiply: labels are
// short, and a call into a general hash costs more than the label.
std::uint32_t LabelTable::HashOf(std::string_view label) {
  std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ label.size();
  size_t at = 0;
  for (; at + 8 <= label.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, label.data() + at, sizeof word);
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 32;
  }
  std::uint64_t last = 0;
  if (at < label.size()) std::memcpy(&last, label.data() + at, label.size() - at);
  hash = (hash ^ last) * 0xC4CEB9FE1A85EC53ull;
  return static_cast<std::uint32_t>(hash ^ (hash >> 29));
}

size_t LabelTable::SlotOf(std::string_view label, std::uint32_t hash, const TextArena& text) const {
  const size_t mask = slots_.size() - 1;
  size_t slot = hash & mask;
  while (slots_[slot] != 0) {
    const Entry& entry = labels_[slots_[slot] - 1];
    if (entry.hash == hash && text.View(entry.text) == label) break;
    slot = (slot + 1) & mask;
  }
  return slot;
}

void LabelTable::Grow(const TextArena&) {
  // At most half full, so that probes stay short.
  slots_.assign(slots_.empty() ? 256 : 2 * slots_.size(), 0);
  const size_t mask = slots_.size() - 1;
  for (size_t id = 0; id < labels_.size(); ++id) {
    // Labels differ: a free slot is found by the hash alone.
    size_t slot = labels_[id].hash & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<std::uint32_t>(id + 1);
  }
}

LabelId LabelTable::Intern(std::string_view label, TextArena::Writer& writer) {
  if (2 * (labels_.size() + 1) > slots_.size()) Grow(writer.arena());
  const std::uint32_t hash = HashOf(label);
  const size_t slot = SlotOf(label, hash, writer.arena());
  if (slots_[slot] != 0) return slots_[slot] - 1;
  const auto id = static_cast<LabelId>(labels_.size());
  labels_.push_back({writer.Append(label), hash});
  slots_[slot] = id + 1;
  return id;
}

LabelId LabelTable::Find(std::string_view label, const TextArena& text) const {
  if (slots_.empty()) return kNoLabel;
  const size_t slot = SlotOf(label, HashOf(label), text);
  return slots_[slot] == 0 ? kNoLabel : slots_[slot] - 1;
}

}  // namespace quelmora
