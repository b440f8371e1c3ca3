// What the window shows of a report: the DirectX version and the five
// lists, read a line at a time in one pass into the reading being written.
#pragma once

#include <array>
#include <cstdint>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "report/model/reading_writer.h"
#include "report/model/section_table.h"

namespace quelmora {

// The rules of kListSections, in the order they are tried; the rule of
// list i.
inline constexpr std::array<SectionRule, kListCount> kListRules = [] {
  std::array<SectionRule, kListCount> rules{};
  for (size_t i = 0; i < kListCount; ++i) rules[i] = kListSections[i].rule;
  return rules;
}();

// The version a trimmed line announces, or empty when it is not a version
// line or its value is blank.
std::string_view VersionFromLine(std::string_view trimmed_line);

// The rules are those of the whole text: after the version line, a line
// equal to a rule's title starts a capture that many lines below it and
// runs to the rule's stop; the first capture that keeps a line is the
// list, and a capture of blank lines only leaves the rule open for a later
// title. Here a capture runs as the lines come. Whether it keeps a line is
// known once it has taken a line that is not blank (a title inside it is
// such a line), so at most a rule's offset of captures wait to learn
// whether an earlier one keeps nothing, and only the first of them ever
// holds a line: what it keeps goes straight into the reading.
class ReportInterpreter {
 public:
  // A line that may be changed while it is read: a captured line is tidied
  // where it lies, with no copy of it made.
  void OnLine(char* line, size_t size, ReadingWriter& writer);
  // The same, the line's trimmed text known already.
  void OnLine(char* line, size_t size, std::string_view trimmed, ReadingWriter& writer) {
    Read(std::string_view(line, size), trimmed, line, writer);
  }
  // A line that may not.
  void OnLine(std::string_view line, ReadingWriter& writer);
  // Ready for the next report.
  void Reset() { *this = ReportInterpreter(); }
  bool HasVersion() const { return has_version_; }

 private:
  struct Capture {
    explicit Capture(size_t start_line) : start(start_line) {}
    size_t start;            // the line it starts at
    size_t held_blanks = 0;  // blank lines not yet known to be inside it
    bool keeps = false;      // it has taken a line that is not blank
  };
  struct RuleState {
    bool decided = false;          // a capture that keeps a line is the list
    std::deque<Capture> captures;  // in the order of their starts
  };
  void Read(std::string_view line, char* changeable, ReadingWriter& writer);
  void Read(std::string_view line, std::string_view current, char* changeable,
            ReadingWriter& writer);
  void EndCaptures(size_t s);
  void Take(size_t s, std::string_view captured, ReadingWriter& writer);

  // Whether the trimmed line may be one of the rules' titles: its length is
  // one of theirs.
  static bool MayBeTitle(std::string_view current) {
    return current.size() < 64 && (kTitleLengths >> current.size() & 1) != 0;
  }
  static constexpr std::uint64_t kTitleLengths = [] {
    std::uint64_t lengths = 0;
    for (const SectionRule& rule : kListRules) {
      if (rule.title.size() >= 64) throw "a title of 64 bytes or more";
      lengths |= std::uint64_t{1} << rule.title.size();
    }
    return lengths;
  }();

  size_t index_ = 0;  // of the line being read
  bool has_version_ = false;
  // Captures of all rules not yet decided: while there are none, a line
  // that is no title is passed over.
  size_t open_captures_ = 0;
  std::array<RuleState, kListCount> rules_;
  std::string collapsed_;  // kept from line to line
};

}  // namespace quelmora
