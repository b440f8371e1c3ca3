#include "report/interpret.h"

#include "report/numbered_list.h"
#include "report/text.h"

namespace quelmora {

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
    const size_t first = index + rule.line_offset;
    size_t end = first;
    size_t characters = 0;
    while (end < lines.size() && !EndsCapture(rule, lines[end])) characters += lines[end++].size();
    if (end > first) {
      // Room for the whole output at once: growing by doubling would hold
      // the old and the new buffer together, twice the memory at the peak.
      // What is reserved but never written costs no memory.
      const size_t count = end - first;
      if (rule.numbered) {
        output.Reserve(characters + count * kMaxNumberPrefix, 3 * count);
      } else {
        output.Reserve(characters, count);
      }
    }
    NumberedListWriter numbered(output);
    // Blank lines are held back until a line with text follows them: those
    // at the end of the section are dropped anyway, and a section of
    // millions of them would otherwise be stored first.
    size_t held_blank_lines = 0;
    for (size_t k = first; k < end; ++k) {
      const std::u16string collapsed = CollapseSpaces(lines[k]);
      const std::u16string_view captured = Trim(collapsed);
      if (rule.numbered) {
        numbered.Add(captured);
      } else if (captured.empty()) {
        ++held_blank_lines;
      } else {
        for (; held_blank_lines > 0; --held_blank_lines) output.Append(u"");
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
