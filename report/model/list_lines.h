// The lines the window shows for one of its lists. A list kept as lines
// shows them as they were captured. A numbered list shows each entry as
// its number and name ("12. Filter Beta"), then, for an entry with fields,
// a detail line of them and an empty line; the blank lines at the list's
// end are not shown (the empty line after the last entry, and its detail
// line too when that is blank).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "report/base/text.h"
#include "report/model/reading.h"

namespace quelmora {

// The detail line of an entry's fields (all after its first comma),
// appended to `out`: the fields but the first three after the name, yet
// never the last one, with every ",," made "," and a comma at the end
// dropped.
void AppendDetail(std::string_view fields, std::string& out);

class ListLines {
 public:
  ListLines(const Reading& reading, size_t list)
      : reading_(reading),
        list_(reading.lists[list]),
        numbered_(kListSections[list].rule.numbered) {}

  // How many lines there are.
  size_t size() const;

  // Calls `on_line(std::string_view)` with each line in order; a line is
  // valid for the call only.
  template <typename OnLine>
  void ForEach(OnLine&& on_line) const {
    if (!numbered_) {
      for (size_t i = 0; i < list_.lines.size(); ++i) on_line(reading_.Text(list_.lines[i]));
      return;
    }
    std::string line;
    const size_t count = list_.entries.size();
    for (size_t i = 0; i < count; ++i) {
      const ListEntry& entry = list_.entries[i];
      line.clear();
      AppendNumber(line, i + 1);
      line += ". ";
      line += reading_.Text(entry.name());
      on_line(std::string_view(line));
      if (!entry.has_fields()) continue;
      line.clear();
      AppendDetail(reading_.Text(entry.fields()), line);
      const bool last = i + 1 == count;
      if (last && IsBlank(line)) break;
      on_line(std::string_view(line));
      if (!last) on_line(std::string_view());
    }
  }

 private:
  const Reading& reading_;
  const WindowList& list_;
  bool numbered_;
};

}  // namespace quelmora
