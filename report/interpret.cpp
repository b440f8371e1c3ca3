#include "report/interpret.h"

#include "report/numbered_list.h"
#include "report/text.h"

namespace quelmora {

const std::array<SectionRule, kSectionCount> kSectionRules = {{
    {u"DirectX Debug Levels", 2, u"-", false},
    {u"DirectInput Devices", 2, u"-", false},
    {u"DirectShow Filters", 4, u"", true},
    {u"Video Compressors:", 1, u"", true},
    {u"Audio Compressors:", 1, u"", true},
}};

namespace {

constexpr std::u16string_view kVersionPrefix = u"DirectX Version:";

// Two passes of "two spaces become one": a run of n spaces ends up as
// ceil(n / 4) spaces, so columns padded with spaces close up.
std::u16string CollapseSpaces(std::u16string_view line) {
  return ReplaceAll(ReplaceAll(line, u"  ", u" "), u"  ", u" ");
}

bool EndsCapture(const SectionRule& rule, std::u16string_view line) {
  if (rule.stop_prefix.empty()) return IsBlank(line);
  return line.substr(0, rule.stop_prefix.size()) == rule.stop_prefix;
}

}  // namespace

std::u16string_view VersionFromLine(std::u16string_view trimmed_line) {
  if (trimmed_line.substr(0, kVersionPrefix.size()) != kVersionPrefix) return {};
  std::u16string_view value = Trim(trimmed_line.substr(kVersionPrefix.size()));
  // A parenthesised build note after the version is cut off, but a value
  // that starts with "(" is all there is and stays whole.
  if (const size_t paren = value.find(u'('); paren != std::u16string_view::npos && paren != 0) {
    value = Trim(value.substr(0, paren));
  }
  return value;
}

void ExtractSection(const SectionRule& rule, const TextLines& lines, size_t index,
                    std::u16string_view current, TextLines& output) {
  if (current == rule.title) {
    NumberedListWriter numbered(output);
    for (size_t k = index + rule.line_offset; k < lines.size(); ++k) {
      const std::u16string_view line = lines[k];
      if (EndsCapture(rule, line)) break;
      const std::u16string collapsed = CollapseSpaces(line);
      const std::u16string_view captured = Trim(collapsed);
      if (rule.numbered) {
        numbered.Add(captured);
      } else {
        output.Append(captured);
      }
    }
  }
  while (!output.empty() && IsBlank(output.back())) output.RemoveLast();
}

ReportResult InterpretReport(const TextLines& lines) {
  ReportResult result;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::u16string_view current = Trim(lines[i]);
    if (result.version.empty()) {
      // The line that gives the version is not tried as a section title.
      result.version = VersionFromLine(current);
      continue;
    }
    for (size_t s = 0; s < kSectionCount; ++s) {
      if (result.sections[s].empty()) {
        ExtractSection(kSectionRules[s], lines, i, current, result.sections[s]);
      }
    }
  }
  return result;
}

}  // namespace quelmora
