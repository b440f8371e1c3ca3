// Reads a report's sections into their facts as their titles and lines
// come: the labelled lines of objects and devices, and the sections of
// shapes of their own.
#pragma once

#include <cstddef>
#include <string_view>

#include "report/meaning/categories.h"
#include "report/meaning/error_reports.h"
#include "report/meaning/usb_tree.h"
#include "report/model/reading_writer.h"

namespace quelmora {

// Reads the sections of kFactSections as their titles and body lines come
// (report/lines/section_titles.h finds them), in one pass, into the
// reading being written.
class FactsReader {
 public:
  // A section starts; one that is not read as facts is skipped to the
  // next. Every section read as facts is marked found, also when its body
  // is not read (not in `read`: an output that does not show it).
  void StartSection(std::string_view title, ReadingWriter& writer,
                    FactSectionSet read = FactSectionSet::All());
  // Whether the body of the last section started is read.
  bool Reading() const { return section_ != kFactSectionCount; }
  // A line of the body of the last section started, and its text trimmed.
  void BodyLine(std::string_view line, std::string_view trimmed, ReadingWriter& writer);
  // Ready for the next report.
  void Reset() { *this = FactsReader(); }

 private:
  FactSectionId Id() const { return {static_cast<std::uint8_t>(section_)}; }

  // The readers of the sections of shapes of their own.
  UsbTreeReader usb_;
  ErrorReportReader error_reports_;
  CategoriesReader categories_;
  // The section whose body is being read (kFactSectionCount: none of
  // them), and what its last labelled line leaves for the next.
  size_t section_ = kFactSectionCount;
  bool object_open_ = false;
  bool value_above_ = false;     // a fact of this run that a line may continue
  bool labelled_above_ = false;  // whether that fact had a label at all
  size_t colon_above_ = 0;       // where the colon of its line is
};

}  // namespace quelmora
