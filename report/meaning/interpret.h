// What a report says: the DirectX version and the five captured sections
// that the window shows, and the facts that report-dump shows besides.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "report/encoding/decode.h"
#include "report/meaning/numbered_list.h"
#include "report/meaning/report_facts.h"
#include "report/meaning/report_verdict.h"
#include "report/model/section_table.h"
#include "report/base/text_lines.h"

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
  // Whether the text holds a whole report, a part of one, or none.
  ReportVerdict verdict;
  // How the text was decoded; none for a file whose text was not read.
  TextEncoding read_as;

  bool ok() const { return !version.empty(); }
};

// The version a trimmed line announces, or empty when it is not a version
// line or its value is blank.
std::u16string_view VersionFromLine(std::u16string_view trimmed_line);

// The version and the five sections, read a line at a time in one pass.
//
// The rules are those of the whole text: after the version line, a line
// equal to a rule's title starts a capture that many lines below it and
// runs to the rule's stop; the first capture that keeps a line is the
// section, and a capture of blank lines only leaves the rule open for a
// later title. Here a capture runs as the lines come. Whether it keeps a
// line is known once it has taken a line that is not blank (a title inside
// it is such a line), so at most a rule's offset of captures wait to learn
// whether an earlier one keeps nothing, and only the first of them ever
// holds a line.
class ReportInterpreter {
 public:
  void OnLine(std::u16string_view line);
  // The same for a line that may be changed while it is read: a captured
  // line is tidied where it lies, with no copy of it made.
  void OnLine(char16_t* line, size_t size);
  // The version and the sections; the interpreter is left empty.
  void Finish(ReportResult& result);

 private:
  struct Capture {
    explicit Capture(size_t start_line) : start(start_line) {}
    size_t start;            // the line it starts at
    size_t held_blanks = 0;  // blank lines not yet known to be inside it
    bool keeps = false;      // it has taken a line that is not blank
    TextLines output;
    size_t number = 0;  // entries numbered so far
  };
  struct RuleState {
    bool decided = false;          // a capture that keeps a line is the section
    std::deque<Capture> captures;  // in the order of their starts
  };
  void Read(std::u16string_view line, char16_t* changeable);
  void EndCaptures(size_t s);
  void Take(size_t s, std::u16string_view captured);
  void Decide(size_t s, Capture& capture);

  size_t index_ = 0;  // of the line being read
  std::u16string version_;
  std::array<RuleState, kSectionCount> rules_;
  std::array<TextLines, kSectionCount> sections_;
  std::u16string collapsed_;  // kept from line to line
};

}  // namespace quelmora
