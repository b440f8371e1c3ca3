// Writes a reading as the readers of its sections find its parts: the
// facts of each section, object by object, the window's lists, the
// version. The text goes into the reading's arena through two writers:
// one for the facts' values, the last of which may grow by the lines that
// continue it, and one for all that is written once (labels, list lines
// and entries, the version, what is derived).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report/model/reading.h"

namespace quelmora {

class ReadingWriter {
 public:
  ReadingWriter() : fixed_(reading_.text), values_(reading_.text) {}
  ReadingWriter(const ReadingWriter&) = delete;
  ReadingWriter& operator=(const ReadingWriter&) = delete;

  // The reading as written so far.
  Reading& reading() { return reading_; }
  SectionFacts& Facts(FactSectionId id) { return reading_.sections[id.index]; }

  // Facts, in report order. A section's object is begun before its facts;
  // a section read again adds to its last object, or begins others.
  void MarkFound(FactSectionId id) { Facts(id).found = true; }
  void BeginObject(FactSectionId id);
  // A fact of the object begun last; a label the object has already gets a
  // number after it ("Driver #2"), or a higher one should the report use
  // that name itself.
  void AddFact(FactSectionId id, std::string_view label, std::string_view value);
  // A label of our own that the object begun last holds outside its facts
  // (a USB device's depth): a fact of the report with that label is
  // numbered as if the object had it.
  void ReserveLabel(FactSectionId id, std::string_view label);
  // Adds a line feed and `more` to the value of the fact added last; for
  // kNotAfterNothing, `more` alone to a value that is empty.
  enum class Joined : std::uint8_t { kAlways, kNotAfterNothing };
  void ContinueFact(std::string_view more, Joined joined = Joined::kAlways);

  // A section of categories: a category begins at its heading; an entry
  // goes into the category begun last (one without a heading, when none
  // was); a line may continue the name of the entry added last, after a
  // line feed.
  void BeginCategory(FactSectionId id, std::string_view heading);
  void AddCategoryEntry(FactSectionId id, std::string_view entry);
  void ContinueCategoryEntry(FactSectionId id, std::string_view more);

  // The window's lists: a line of a list kept as lines ("" for an empty
  // line), an entry of a numbered one.
  void AddListLine(size_t list, std::string_view line);
  void AddListEntry(size_t list, std::string_view entry);
  void SetVersion(std::string_view version) { reading_.version = fixed_.Append(version); }

  // Text the reading keeps of its own: what it derives.
  Span Keep(std::string_view text) { return fixed_.Append(text); }

  // The reading written; the writer starts a new one.
  Reading Finish();

 private:
  // Which object holds a label, and how many times the object's facts
  // have had it, by label: for each section that is one object, and for
  // the objects of all other sections, one after another.
  struct LabelUse {
    std::vector<std::uint32_t> object;  // the object's stamp (ObjectStamp)
    std::vector<std::uint32_t> times;
    // For each label (plus one; 0 for an object's start), the label that
    // followed it last, as the report wrote it: devices of one section have
    // mostly the same labels in the same order, so the label of a fact is
    // first looked for there.
    std::vector<LabelId> next;
    size_t after = 0;  // the place in `next` of the label written last
  };
  bool Holds(const LabelUse& use, LabelId label, std::uint32_t object) const {
    return label < use.object.size() && use.object[label] == object;
  }
  void Hold(LabelUse& use, LabelId label, std::uint32_t object);
  // The label as the object of `id` begun last keeps it.
  LabelId TakeLabel(FactSectionId id, std::string_view label);
  LabelUse& UseOf(FactSectionId id);
  // What tells the object begun last of `id` from every other: its place
  // in a section that is one object, else its place among all objects.
  std::uint32_t ObjectStamp(FactSectionId id) const;

  // The numbers of the labels "label #2", "label #3", ... of each label,
  // once they are made: a report lists many devices with several drivers.
  LabelId NumberedLabel(LabelId plain, std::string_view label, std::uint32_t times);
  std::vector<std::vector<LabelId>> numbered_labels_;

  Reading reading_;
  TextArena::Writer fixed_;
  TextArena::Writer values_;
  std::array<LabelUse, kFactSectionCount> uses_;  // the sections that are one object
  LabelUse devices_use_;
  std::uint32_t objects_begun_ = 0;
  // The fact added last, which a line may continue.
  Fact* last_fact_ = nullptr;
  std::string numbered_;  // kept from label to label
};

// A label without the number that the writer gives a label repeated in an
// object ("Driver #2": "Driver"; "#2": the empty label).
std::string_view UnnumberedLabel(std::string_view label);

}  // namespace quelmora
