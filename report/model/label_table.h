// The labels of a reading, each kept once: a fact holds its label as a
// number into this table. A report of sixty thousand facts has a few
// hundred labels ("Card name", "Driver Version", ...), so a fact costs its
// value and a number, and two facts' labels compare as numbers.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "report/model/block_list.h"
#include "report/model/text_arena.h"

namespace quelmora {

using LabelId = std::uint32_t;
inline constexpr LabelId kNoLabel = UINT32_MAX;

class LabelTable {
 public:
  // The label's number, the label added first when it is new (its text
  // kept by `writer`).
  LabelId Intern(std::string_view label, TextArena::Writer& writer);
  // The label's number, or kNoLabel for one the table does not hold.
  LabelId Find(std::string_view label, const TextArena& text) const;
  Span operator[](LabelId id) const { return labels_[id].text; }
  size_t size() const { return labels_.size(); }

 private:
  struct Entry {
    Span text;
    std::uint32_t hash;
  };
  static std::uint32_t HashOf(std::string_view label);
  // The slot of the label, or the free slot where it would go.
  size_t SlotOf(std::string_view label, std::uint32_t hash, const TextArena& text) const;
  void Grow(const TextArena& text);

  BlockList<Entry> labels_;
  std::vector<std::uint32_t> slots_;  // a label's number plus one; 0 is free
};

}  // namespace quelmora
