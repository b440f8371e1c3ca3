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

// Whether the rule reads a section that is not compared.
bool ReadsUncompared(const FindingRule& rule, const DiffScope& scope) {
  for (size_t s = 0; s < kFactSectionCount; ++s) {
    const FactSectionId id{static_cast<std::uint8_t>(s)};
    if (rule.reads.Has(id) && (scope.Missing(id) || scope.CutIn(id))) return true;
  }
  return false;
}

void AddEach(const Reading& from, const Reading& other, ChangeKind kind, const DiffScope& scope,
             std::vector<ReportChange>& changes) {
  for (const Finding& finding : from.findings) {
    if (Holds(other, from, finding)) continue;
    if (kind == ChangeKind::kRemoved && ReadsUncompared(*finding.rule, scope)) continue;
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

void AddFindingChanges(const Reading& old_report, const Reading& new_report, const DiffScope& scope,
                       std::vector<ReportChange>& changes) {
  AddEach(new_report, old_report, ChangeKind::kAdded, scope, changes);
  AddEach(old_report, new_report, ChangeKind::kRemoved, scope, changes);
}

}  // namespace quelmora
