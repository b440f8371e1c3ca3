// What of two reports is compared when the new one is not whole: the
// sections and lists it lacks are not removed, they are missing, and in
// the section it was cut in, what the old report has after the cut is not
// compared either.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "report/model/reading.h"
#include "report/model/section_table.h"

namespace quelmora {

struct DiffScope {
  // Why the new report is not whole, or may be cut; empty when it is whole.
  std::string new_not_whole;
  std::array<bool, kFactSectionCount> missing{};
  std::array<bool, kFactSectionCount> cut{};
  std::array<bool, kListCount> list_missing{};
  std::array<bool, kListCount> list_cut{};

  bool Missing(FactSectionId id) const { return missing[id.index]; }
  bool CutIn(FactSectionId id) const { return cut[id.index]; }
  bool ListMissing(size_t list) const { return list_missing[list]; }
  bool ListCut(size_t list) const { return list_cut[list]; }
};

// Where `new_report` is partial or may be cut: a section the old report
// has and it has not, and a list it has nothing of where the old one has
// entries, after the last section it reached or under a heading it lacks,
// are missing. Where it is partial, the last section it reached is the one
// it was cut in.
DiffScope ScopeOf(const Reading& old_report, const Reading& new_report);

// A list's title as a reader knows its section: "DirectX Debug Levels",
// "Video Compressors".
std::string_view ListTitle(size_t list);

}  // namespace quelmora
