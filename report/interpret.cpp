#include "report/interpret.h"

#include <utility>

#include "report/text.h"

namespace quelmora {

namespace {

constexpr std::u16string_view kVersionPrefix = u"DirectX Version:";

// Two passes of "two spaces become one", done in one: a run of n spaces
// ends up as ceil(n / 4) spaces, so columns padded with spaces close up.
void CollapseSpaces(std::u16string_view line, std::u16string& out) {
  out.clear();
  for (size_t i = 0; i < line.size();) {
    if (line[i] != u' ') {
      out.push_back(line[i++]);
      continue;
    }
    size_t run = 0;
    while (i < line.size() && line[i] == u' ') ++run, ++i;
    out.append((run + 3) / 4, u' ');
  }
}

bool EndsCapture(const SectionRule& rule, std::u16string_view line) {
  if (rule.stop_prefix.empty()) return IsBlank(line);
  return line.substr(0, rule.stop_prefix.size()) == rule.stop_prefix;
}

void RemoveTrailingBlankLines(TextLines& output) {
  while (!output.empty() && IsBlank(output.back())) output.RemoveLast();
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

void ReportInterpreter::Decide(size_t s, Capture& capture) {
  RemoveTrailingBlankLines(capture.output);
  sections_[s] = std::move(capture.output);
  rules_[s].decided = true;
  rules_[s].captures.clear();
}

// One line for the captures of rule `s` that have started; `captured` is
// the line as a capture keeps it.
void ReportInterpreter::Feed(size_t s, std::u16string_view line, std::u16string_view captured) {
  const SectionRule& rule = kSectionRules[s];
  RuleState& state = rules_[s];
  if (EndsCapture(rule, line)) {
    // Every capture that has started ends here. The first keeps a line or
    // none does: those that started later took fewer of the same lines.
    while (!state.captures.empty() && state.captures.front().start <= index_) {
      if (state.captures.front().keeps) return Decide(s, state.captures.front());
      state.captures.pop_front();
    }
    return;
  }
  for (Capture& capture : state.captures) {
    if (capture.start > index_) break;
    if (rule.numbered) {
      // A numbered section ends at a blank line: every line it takes is an
      // entry.
      NumberedListWriter(capture.output, capture.number).Add(captured);
      capture.keeps = true;
    } else if (captured.empty()) {
      // Held back until a line with text follows: those at the end go, and
      // a section of millions of them would otherwise be stored first.
      ++capture.held_blanks;
    } else {
      for (; capture.held_blanks > 0; --capture.held_blanks) capture.output.Append(u"");
      capture.output.Append(captured);
      capture.keeps = true;
    }
    if (capture.keeps) {
      // The first capture keeps a line: it is the section, whatever the
      // later ones would have taken.
      state.captures.erase(state.captures.begin() + 1, state.captures.end());
      return;
    }
  }
}

void ReportInterpreter::OnLine(std::u16string_view line) {
  const std::u16string_view current = Trim(line);
  if (version_.empty()) {
    // The line that gives the version is not tried as a section title.
    version_ = VersionFromLine(current);
    ++index_;
    return;
  }
  bool collapsed = false;
  for (size_t s = 0; s < kSectionCount; ++s) {
    RuleState& state = rules_[s];
    if (state.decided) continue;
    if (!state.captures.empty() && state.captures.front().start <= index_) {
      if (!collapsed) {
        CollapseSpaces(line, collapsed_);
        collapsed = true;
      }
      Feed(s, line, Trim(collapsed_));
      if (state.decided) continue;
    }
    // A title while no capture keeps a line yet: whether it starts the
    // section is known once the captures before it have ended.
    if (current == kSectionRules[s].title &&
        !(state.captures.size() == 1 && state.captures.front().keeps)) {
      state.captures.emplace_back(index_ + kSectionRules[s].line_offset);
    }
  }
  ++index_;
}

void ReportInterpreter::Finish(ReportResult& result) {
  // A capture that reaches the end of the text ends there.
  for (size_t s = 0; s < kSectionCount; ++s) {
    RuleState& state = rules_[s];
    if (state.decided) continue;
    for (Capture& capture : state.captures) {
      if (capture.start >= index_) break;
      if (capture.keeps) {
        Decide(s, capture);
        break;
      }
    }
  }
  result.version = std::move(version_);
  // Without a version no section is read: none was tried.
  for (size_t s = 0; s < kSectionCount; ++s) result.sections[s] = std::move(sections_[s]);
  *this = ReportInterpreter();
}

ReportResult InterpretReport(const TextLines& lines) {
  ReportInterpreter interpreter;
  for (size_t i = 0; i < lines.size(); ++i) interpreter.OnLine(lines[i]);
  ReportResult result;
  interpreter.Finish(result);
  return result;
}

}  // namespace quelmora
