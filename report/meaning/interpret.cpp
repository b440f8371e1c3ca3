#include "report/meaning/interpret.h"

#include <utility>

#include "report/base/text.h"

namespace quelmora {

namespace {

constexpr std::u16string_view kVersionPrefix = u"DirectX Version:";

// Two passes of "two spaces become one", done in one: a run of n spaces
// ends up as ceil(n / 4) spaces, so columns padded with spaces close up.
// Written over `out`, which may be `line` itself: the text only shrinks.
size_t CollapseSpaces(std::u16string_view line, char16_t* out) {
  size_t to = 0;
  for (size_t i = 0; i < line.size();) {
    if (line[i] != u' ') {
      out[to++] = line[i++];
      continue;
    }
    size_t run = 0;
    while (i < line.size() && line[i] == u' ') ++run, ++i;
    for (size_t k = (run + 3) / 4; k > 0; --k) out[to++] = u' ';
  }
  return to;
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

// The captures of rule `s` that have started end at this line. The first
// keeps a line or none does: those that started later took fewer of the
// same lines.
void ReportInterpreter::EndCaptures(size_t s) {
  RuleState& state = rules_[s];
  while (!state.captures.empty() && state.captures.front().start <= index_) {
    if (state.captures.front().keeps) return Decide(s, state.captures.front());
    state.captures.pop_front();
  }
}

// One line for the captures of rule `s` that have started, as they keep it.
void ReportInterpreter::Take(size_t s, std::u16string_view captured) {
  RuleState& state = rules_[s];
  for (Capture& capture : state.captures) {
    if (capture.start > index_) break;
    if (kSectionRules[s].numbered) {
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
  Read(line, nullptr);
}

void ReportInterpreter::OnLine(char16_t* line, size_t size) {
  Read(std::u16string_view(line, size), line);
}

// First what the line is as it stands (a title, a stop), then, when a
// capture takes it, the line as captures keep it.
void ReportInterpreter::Read(std::u16string_view line, char16_t* changeable) {
  const std::u16string_view current = Trim(line);
  if (version_.empty()) {
    // The line that gives the version is not tried as a section title.
    version_ = VersionFromLine(current);
    ++index_;
    return;
  }
  bool started[kSectionCount] = {};
  bool stops[kSectionCount] = {};
  bool titles[kSectionCount] = {};
  bool taken = false;
  for (size_t s = 0; s < kSectionCount; ++s) {
    const RuleState& state = rules_[s];
    if (state.decided) continue;
    started[s] = !state.captures.empty() && state.captures.front().start <= index_;
    stops[s] = started[s] && EndsCapture(kSectionRules[s], line);
    titles[s] = current == kSectionRules[s].title;
    taken = taken || (started[s] && !stops[s]);
  }
  std::u16string_view captured;
  if (taken) {
    if (!changeable) {
      collapsed_.resize(line.size());
      changeable = collapsed_.data();
    }
    captured = Trim(std::u16string_view(changeable, CollapseSpaces(line, changeable)));
  }
  for (size_t s = 0; s < kSectionCount; ++s) {
    RuleState& state = rules_[s];
    if (state.decided) continue;
    if (stops[s]) {
      EndCaptures(s);
    } else if (started[s]) {
      Take(s, captured);
    }
    // A title while no capture keeps a line yet: whether it starts the
    // section is known once the captures before it have ended.
    if (titles[s] && !state.decided &&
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

}  // namespace quelmora
