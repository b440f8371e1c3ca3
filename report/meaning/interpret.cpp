#include "report/meaning/interpret.h"

#include "report/base/text.h"

namespace quelmora {

namespace {

constexpr std::string_view kVersionPrefix = "DirectX Version:";

// Two passes of "two spaces become one", done in one: a run of n spaces
// ends up as ceil(n / 4) spaces, so columns padded with spaces close up.
// Written over `out`, which may be `line` itself: the text only shrinks.
size_t CollapseSpaces(std::string_view line, char* out) {
  size_t to = 0;
  for (size_t i = 0; i < line.size();) {
    if (line[i] != ' ') {
      out[to++] = line[i++];
      continue;
    }
    size_t run = 0;
    while (i < line.size() && line[i] == ' ') ++run, ++i;
    for (size_t k = (run + 3) / 4; k > 0; --k) out[to++] = ' ';
  }
  return to;
}

bool EndsCapture(const SectionRule& rule, std::string_view line) {
  if (rule.stop_prefix.empty()) return IsBlank(line);
  return StartsWith(line, rule.stop_prefix);
}

}  // namespace

std::string_view VersionFromLine(std::string_view trimmed_line) {
  if (!StartsWith(trimmed_line, kVersionPrefix)) return {};
  std::string_view value = Trim(trimmed_line.substr(kVersionPrefix.size()));
  // A parenthesised build note after the version is cut off, but a value
  // that starts with "(" is all there is and stays whole.
  if (const size_t paren = value.find('('); paren != std::string_view::npos && paren != 0) {
    value = Trim(value.substr(0, paren));
  }
  return value;
}

// The captures of rule `s` that have started end at this line. The first
// keeps a line or none does: those that started later took fewer of the
// same lines.
void ReportInterpreter::EndCaptures(size_t s) {
  RuleState& state = rules_[s];
  while (!state.captures.empty() && state.captures.front().start <= index_) {
    if (state.captures.front().keeps) {
      state.decided = true;
      open_captures_ -= state.captures.size();
      state.captures.clear();
      return;
    }
    state.captures.pop_front();
    --open_captures_;
  }
}

// One line for the captures of rule `s` that have started, as they keep it.
void ReportInterpreter::Take(size_t s, std::string_view captured, ReadingWriter& writer) {
  RuleState& state = rules_[s];
  for (Capture& capture : state.captures) {
    if (capture.start > index_) break;
    if (kListRules[s].numbered) {
      // A numbered list ends at a blank line: every line it takes is an
      // entry.
      writer.AddListEntry(s, captured);
      capture.keeps = true;
    } else if (captured.empty()) {
      // Held back until a line with text follows: those at the end go, and
      // a list of millions of them would otherwise be stored first.
      ++capture.held_blanks;
    } else {
      for (; capture.held_blanks > 0; --capture.held_blanks) writer.AddListLine(s, "");
      writer.AddListLine(s, captured);
      capture.keeps = true;
    }
    if (capture.keeps) {
      // The first capture keeps a line: it is the list, whatever the later
      // ones would have taken.
      open_captures_ -= state.captures.size() - 1;
      state.captures.erase(state.captures.begin() + 1, state.captures.end());
      return;
    }
  }
}

void ReportInterpreter::OnLine(std::string_view line, ReadingWriter& writer) {
  Read(line, nullptr, writer);
}

void ReportInterpreter::OnLine(char* line, size_t size, ReadingWriter& writer) {
  Read(std::string_view(line, size), line, writer);
}

// First what the line is as it stands (a title, a stop), then, when a
// capture takes it, the line as captures keep it.
void ReportInterpreter::Read(std::string_view line, char* changeable, ReadingWriter& writer) {
  Read(line, Trim(line), changeable, writer);
}

void ReportInterpreter::Read(std::string_view line, std::string_view current, char* changeable,
                             ReadingWriter& writer) {
  if (!has_version_) {
    // The line that gives the version is not tried as a list's title.
    if (const std::string_view version = VersionFromLine(current); !version.empty()) {
      writer.SetVersion(version);
      has_version_ = true;
    }
    ++index_;
    return;
  }
  if (open_captures_ == 0 && !MayBeTitle(current)) {
    ++index_;
    return;
  }
  bool started[kListCount] = {};
  bool stops[kListCount] = {};
  bool titles[kListCount] = {};
  bool taken = false;
  for (size_t s = 0; s < kListCount; ++s) {
    const RuleState& state = rules_[s];
    if (state.decided) continue;
    started[s] = !state.captures.empty() && state.captures.front().start <= index_;
    stops[s] = started[s] && EndsCapture(kListRules[s], line);
    titles[s] = current == kListRules[s].title;
    taken = taken || (started[s] && !stops[s]);
  }
  std::string_view captured;
  if (taken) {
    if (!changeable) {
      collapsed_.resize(line.size());
      changeable = collapsed_.data();
    }
    captured = Trim(std::string_view(changeable, CollapseSpaces(line, changeable)));
  }
  for (size_t s = 0; s < kListCount; ++s) {
    RuleState& state = rules_[s];
    if (state.decided) continue;
    if (stops[s]) {
      EndCaptures(s);
    } else if (started[s]) {
      Take(s, captured, writer);
    }
    // A title while no capture keeps a line yet: whether it starts the
    // list is known once the captures before it have ended.
    if (titles[s] && !state.decided &&
        !(state.captures.size() == 1 && state.captures.front().keeps)) {
      state.captures.emplace_back(index_ + kListRules[s].line_offset);
      ++open_captures_;
    }
  }
  ++index_;
}

}  // namespace quelmora
