// Which findings are new in the second of two reports, and which are gone
// from it: the first changes a comparison gives.
#pragma once

#include <vector>

#include "report/compare/diff_scope.h"
#include "report/compare/report_diff.h"

namespace quelmora {

// Appends a change of the part "findings" for each finding that only one
// of the reports has: added (new) in the new report's order, then removed
// (gone) in the old one's. A finding is the same in both when its key and
// what it is about are; its sentence may differ (a count that grew). The
// change's label is the finding's key, its identity what it is about, its
// level the finding's, and its value the sentence. A finding of the old
// report whose rule reads a section that `scope` does not compare (the new
// report lacks it, or was cut in it) is not gone: it cannot be told.
void AddFindingChanges(const Reading& old_report, const Reading& new_report, const DiffScope& scope,
                       std::vector<ReportChange>& changes);

}  // namespace quelmora
