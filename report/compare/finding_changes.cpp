#include "report/compare/finding_changes.h"

#include <algorithm>
#include <string>

namespace quelmora {

namespace {

bool Holds(const Reading& reading, const Reading& other, const Finding& finding) {
  return std::any_of(reading.findings.begin(), reading.findings.end(), [&](const Finding& f) {
    return f.rule == finding.rule && reading.Text(f.about) == other.Text(finding.about);
  });
}

void AddEach(const Reading& from, const Reading& other, ChangeKind kind,
             std::vector<ReportChange>& changes) {
  for (const Finding& finding : from.findings) {
    if (Holds(other, from, finding)) continue;
    ReportChange& change = changes.emplace_back();
    change.part = DiffPart::Findings();
    change.kind = kind;
    change.label = finding.key();
    change.level = FindingLevelKey(finding.level());
    change.identity = from.Text(finding.about);
    (kind == ChangeKind::kAdded ? change.new_value : change.old_value) = from.Text(finding.says);
  }
}

}  // namespace

void AddFindingChanges(const Reading& old_report, const Reading& new_report,
                       std::vector<ReportChange>& changes) {
  AddEach(new_report, old_report, ChangeKind::kAdded, changes);
  AddEach(old_report, new_report, ChangeKind::kRemoved, changes);
}

}  // namespace quelmora
