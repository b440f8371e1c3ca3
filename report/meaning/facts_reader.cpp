#include "report/meaning/facts_reader.h"

#include "report/base/text.h"

namespace quelmora {

namespace {

size_t Indent(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && IsBlankChar(line[i])) ++i;
  return i;
}

}  // namespace

void FactsReader::StartSection(std::string_view title, ReadingWriter& writer, FactSectionSet read) {
  section_ = FactSectionOf(title);
  if (section_ == kFactSectionCount) return;
  writer.MarkFound(Id());
  const bool first_time = writer.Facts(Id()).objects.empty();
  if (!read.Has(Id())) {
    section_ = kFactSectionCount;
    return;
  }
  // A section that comes again adds to its one object, or its devices.
  object_open_ = kFactSections[section_]->shape == SectionShape::kObject && !first_time;
  value_above_ = false;
  labelled_above_ = false;
  colon_above_ = 0;
  usb_.Reset();
  error_reports_.Reset();
  categories_.Reset();
}

// In a device section a run of non-blank lines is one device; in the
// others all runs make one object.
void FactsReader::BodyLine(std::string_view line, std::string_view trimmed, ReadingWriter& writer) {
  if (section_ == kFactSectionCount) return;
  const FactSectionId id = Id();
  switch (kFactSections[section_]->shape) {
    case SectionShape::kUsbTree:
      return usb_.Line(line, id, writer);
    case SectionShape::kErrorReports:
      return error_reports_.Line(trimmed, id, writer);
    case SectionShape::kCategories:
      return categories_.Line(line, trimmed, id, writer);
    case SectionShape::kNone:
    case SectionShape::kObject:
    case SectionShape::kDevices:
      break;
  }
  const bool devices = kFactSections[section_]->shape == SectionShape::kDevices;
  if (trimmed.empty()) {
    value_above_ = false;
    if (devices) object_open_ = false;
    return;
  }
  if (!object_open_) {
    writer.BeginObject(id);
    object_open_ = true;
  }
  const size_t colon = line.find(':');
  const bool has_colon = colon != std::string_view::npos;
  // A line without a colon, or one indented past the colon of the
  // labelled line above (the report aligns labels on their colons),
  // continues the value above.
  if (value_above_ && (!has_colon || (labelled_above_ && Indent(line) > colon_above_))) {
    writer.ContinueFact(trimmed);
    return;
  }
  if (has_colon) {
    writer.AddFact(id, Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  } else {
    // A run that starts without a label: kept under the empty label.
    writer.AddFact(id, "", trimmed);
  }
  value_above_ = true;
  labelled_above_ = has_colon;
  colon_above_ = colon;
}

}  // namespace quelmora
