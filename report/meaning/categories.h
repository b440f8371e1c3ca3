// A section of categories, "DirectShow Filters": each category a heading
// that ends with a colon, in the machine's language where it has one
// ("Video Capture Sources:", "WDM ストリーム キャプチャ デバイス:"), over its
// entries, one a line, a name and then its fields after commas:
//   Video Capture Sources:
//   Integrated Webcam,0x00200000,1,1,ksproxy.ax,6.01.7601.17514
// A name the tool wrote on two lines continues on the next, indented:
//   SAMSUNG
//        (5- High Definitio,0x00200000,1,0,quartz.dll,6.06.7600.16905
// Entries before any heading of the section are kept in a category
// without one.
#pragma once

#include <string_view>

#include "report/model/reading_writer.h"

namespace quelmora {

class CategoriesReader {
 public:
  // A line of the section's body and its text trimmed, into the section
  // `id`.
  void Line(std::string_view line, std::string_view trimmed, FactSectionId id,
            ReadingWriter& writer);
  // A new section: nothing continues.
  void Reset() { *this = CategoriesReader(); }

 private:
  bool in_category_ = false;  // a category of this section takes entries
  bool name_open_ = false;    // the entry added last has no fields yet
};

}  // namespace quelmora
