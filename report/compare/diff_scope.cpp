#include "report/compare/diff_scope.h"

#include <algorithm>

namespace quelmora {

namespace {

// The row of the section of categories, whose headings the lists titled
// "...:" are.
constexpr size_t CategoriesRow() {
  for (size_t s = 0; s < kReportSectionCount; ++s) {
    if (kReportSections[s].shape == SectionShape::kCategories) return s;
  }
  return kReportSectionCount;
}

bool IsHeadingList(size_t list) {
  const std::string_view title = kListSections[list].rule.title;
  return !title.empty() && title.back() == ':';
}

// The row of the report's section that holds a list.
size_t ListRow(size_t list) {
  return IsHeadingList(list) ? CategoriesRow() : ReportSectionOf(kListSections[list].rule.title);
}

size_t RowOf(FactSectionId id) {
  return ReportSectionOf(FactSection(id).title);
}

bool ListEmpty(const Reading& reading, size_t list) {
  const WindowList& lines = reading.lists[list];
  return lines.lines.empty() && lines.entries.empty();
}

bool HasHeading(const Reading& reading, std::string_view heading) {
  const SectionFacts& section = reading.Facts(FactSectionId::kDirectShowCategories);
  for (size_t c = 0; c < section.categories.size(); ++c) {
    if (reading.Text(section.categories[c].heading) == heading) return true;
  }
  return false;
}

}  // namespace

std::string_view ListTitle(size_t list) {
  std::string_view title = kListSections[list].rule.title;
  if (IsHeadingList(list)) title.remove_suffix(1);
  return title;
}

DiffScope ScopeOf(const Reading& old_report, const Reading& new_report) {
  DiffScope scope;
  const ReportVerdict& verdict = new_report.verdict;
  scope.new_not_whole = !verdict.whole() ? verdict.partial : verdict.may_be_cut;
  if (scope.new_not_whole.empty()) return scope;

  // The furthest section the new report reached.
  size_t reached = 0;
  for (size_t s = 0; s < kFactSectionCount; ++s) {
    const FactSectionId id{static_cast<std::uint8_t>(s)};
    if (new_report.Found(id)) reached = std::max(reached, RowOf(id) + 1);
  }
  for (size_t list = 0; list < kListCount; ++list) {
    if (!ListEmpty(new_report, list)) reached = std::max(reached, ListRow(list) + 1);
  }
  const bool cut = verdict.cut && reached > 0;
  for (size_t s = 0; s < kFactSectionCount; ++s) {
    const FactSectionId id{static_cast<std::uint8_t>(s)};
    scope.missing[s] = old_report.Found(id) && !new_report.Found(id);
    scope.cut[s] = cut && new_report.Found(id) && RowOf(id) + 1 == reached;
  }
  for (size_t list = 0; list < kListCount; ++list) {
    const bool lacks = ListRow(list) + 1 > reached ||
                       (IsHeadingList(list) && !HasHeading(new_report, ListTitle(list)));
    scope.list_missing[list] = !ListEmpty(old_report, list) && ListEmpty(new_report, list) && lacks;
    scope.list_cut[list] = cut && !scope.list_missing[list] && ListRow(list) + 1 == reached;
  }
  return scope;
}

}  // namespace quelmora
