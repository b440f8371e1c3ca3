// What a support desk asks of a report first: the machine ("System
// Information"), the problems the tool found ("DxDiag Notes"), and the
// display, sound and sound capture devices, each as labelled values exactly
// as the report gives them. docs/report-facts.md states the rules.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/model/section_table.h"
#include "report/base/text_block.h"

namespace quelmora {

// One "label: value" line of a report, with the lines that continue it.
struct Fact {
  std::u16string_view label;
  std::u16string_view value;
};

// The facts of one object (a device, or a whole section) in report order.
// Each label is there once: a label that comes again in the same object is
// kept as "label #2", "label #3", ... ("#2" for the empty label that holds a
// line without one; docs/report-facts.md).
class FactList {
 public:
  size_t size() const { return end_ - begin_; }
  bool empty() const { return size() == 0; }
  Fact operator[](size_t index) const;
  // The value of `label`, or nothing when the object has no such label.
  std::optional<std::u16string_view> Find(std::u16string_view label) const;

 private:
  friend class FactObjects;
  FactList(const class FactObjects& owner, size_t begin, size_t end)
      : owner_(&owner), begin_(begin), end_(end) {}
  const class FactObjects* owner_;
  size_t begin_;
  size_t end_;
};

// The objects read from one section, their text kept in blocks that are
// filled and never moved: a report of a million devices costs no million
// allocations, and facts that grow are never copied to grow.
class FactObjects {
 public:
  FactObjects() = default;
  FactObjects(FactObjects&&) noexcept = default;
  FactObjects& operator=(FactObjects&&) noexcept = default;
  FactObjects(const FactObjects&) = delete;
  FactObjects& operator=(const FactObjects&) = delete;
  ~FactObjects() = default;

  // True when the report had the section, even if nothing is in it.
  bool found() const { return found_; }
  size_t size() const { return object_ends_.size(); }
  bool empty() const { return object_ends_.empty(); }
  FactList operator[](size_t index) const;

  // Building, in report order.
  void MarkFound() { found_ = true; }
  void BeginObject();
  // A new fact of the object begun last; a label it has already gets a
  // number after it.
  void Add(std::u16string_view label, std::u16string_view value);
  // Adds a line feed and `more` to the value of the last fact added; for
  // kNotAfterNothing, `more` alone to a value that is empty.
  enum class Joined : std::uint8_t { kAlways, kNotAfterNothing };
  void Continue(std::u16string_view more, Joined joined = Joined::kAlways);

 private:
  friend class FactList;
  // A label and its value, back to back in one block.
  struct Field {
    std::uint32_t block;
    std::uint32_t begin;
    std::uint32_t label_size;
    std::uint32_t value_size;
  };
  std::u16string_view Label(size_t field) const;
  std::u16string_view Value(size_t field) const;
  // The block that `units` more fit in: the last one, or a new one.
  TextBlock& BlockFor(size_t units);
  void AddField(std::u16string_view label, std::u16string_view value, std::uint32_t hash);

  // Labels of the object being built: an open-addressing table of field
  // numbers (plus one; 0 is a free slot) with their labels' hashes, and
  // how many times each field's label was seen, counted from the object's
  // first field. Kept from one object to the next, so that a million small
  // devices take no allocation each.
  struct Slot {
    std::uint32_t field = 0;  // plus one
    std::uint32_t hash = 0;
  };
  static std::uint32_t HashOf(std::u16string_view label);
  size_t FindSlot(std::u16string_view label, std::uint32_t hash) const;
  void Index(std::uint32_t field, std::uint32_t hash);
  void ClearIndex();

  bool found_ = false;
  std::vector<TextBlock> blocks_;
  size_t block_units_ = 0;  // characters in all blocks so far
  std::vector<Field> fields_;
  std::vector<std::uint32_t> object_ends_;  // one past each object's last field
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> used_slots_;
  std::vector<std::uint32_t> times_seen_;
};

struct ReportFacts {
  std::array<FactObjects, kFactSectionCount> sections;

  const FactObjects& operator[](FactSectionId id) const {
    return sections[static_cast<size_t>(id)];
  }
  FactObjects& operator[](FactSectionId id) { return sections[static_cast<size_t>(id)]; }
};

}  // namespace quelmora
