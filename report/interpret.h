// What a report says: the DirectX version and the five captured sections
// that the window shows, and the facts that report-dump shows besides.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "report/report_facts.h"
#include "report/section_names.h"
#include "report/text_lines.h"

namespace quelmora {

// The rules of kListSections, in the order they are tried; output i goes
// to the window's memo i + 1.
inline constexpr std::array<SectionRule, kSectionCount> kSectionRules = {
    kListSections[0].rule, kListSections[1].rule, kListSections[2].rule, kListSections[3].rule,
    kListSections[4].rule};

struct ReportResult {
  // Empty when no line gave a version: the report counts as failed and
  // every section is empty too.
  std::u16string version;
  std::array<TextLines, kSectionCount> sections;
  // Read from the whole text, whether or not a version was found.
  ReportFacts facts;

  bool ok() const { return !version.empty(); }
};

// The version a trimmed line announces, or empty when it is not a version
// line or its value is blank.
std::u16string_view VersionFromLine(std::u16string_view trimmed_line);

// Applies `rule` at line `index` (whose trimmed text is `current`) and
// writes into `output`, which the caller keeps empty until a capture sticks.
void ExtractSection(const SectionRule& rule, const TextLines& lines, size_t index,
                    std::u16string_view current, TextLines& output);

// The version and the five sections; the facts are left to ReadFacts.
ReportResult InterpretReport(const TextLines& lines);

}  // namespace quelmora
