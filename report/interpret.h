// What a report says: the DirectX version and the five captured sections.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "report/text_lines.h"

namespace quelmora {

constexpr size_t kSectionCount = 5;

struct SectionRule {
  std::u16string_view title;        // the whole trimmed title line
  size_t line_offset;               // lines below the title where capture starts
  std::u16string_view stop_prefix;  // empty: a blank line ends the capture
  bool numbered;                    // rewrite as a numbered list
};

// In the order they are tried; output i goes to the window's memo i + 1.
extern const std::array<SectionRule, kSectionCount> kSectionRules;

struct ReportResult {
  // Empty when no line gave a version: the report counts as failed and
  // every section is empty too.
  std::u16string version;
  std::array<TextLines, kSectionCount> sections;

  bool ok() const { return !version.empty(); }
};

// The version a trimmed line announces, or empty when it is not a version
// line or its value is blank.
std::u16string_view VersionFromLine(std::u16string_view trimmed_line);

// Applies `rule` at line `index` (whose trimmed text is `current`) and
// writes into `output`, which the caller keeps empty until a capture sticks.
void ExtractSection(const SectionRule& rule, const TextLines& lines, size_t index,
                    std::u16string_view current, TextLines& output);

ReportResult InterpretReport(const TextLines& lines);

}  // namespace quelmora
