// libFuzzer entry: any bytes read as a report file, the way the window reads
// them (the system's code page) and the way report-dump does (the code page
// the report names). Aborts when the result breaks a rule the window or
// report-dump's users rely on:
//  - a result that is not ok() has all five sections empty;
//  - no section ends with a line that is blank after trimming;
//  - no line of the version or of a section holds CR, LF or NUL;
//  - the dump has exactly one line per header, per note of the verdict, per
//    count and per line;
//  - the facts: a section that was not found holds nothing; System
//    Information and DxDiag Notes are one object at most, and no device is
//    empty; no label holds CR, LF or NUL, or is blank at its ends; a value
//    is lines joined by LF, each of them trimmed, with no CR or NUL; no
//    label comes twice in one object;
//  - the reports of a text: at least one; each after the first starts
//    with System Information; a text that is no report is one result, not
//    ok and not partial; a quote mark is the same for every report of a
//    text, and starts with its own quote.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "report/meaning/interpret.h"
#include "report/load_report.h"
#include "report/lines/quote_prefix.h"
#include "report/base/text.h"
#include "tools/dump_format.h"

namespace {

// `section` is the index of the section concerned, or -1 for none.
void Check(bool condition, const char* broken_rule, int section = -1) {
  if (condition) return;
  if (section < 0) {
    std::fprintf(stderr, "report_fuzzer: %s\n", broken_rule);
  } else {
    std::fprintf(stderr, "report_fuzzer: %s (memo%d)\n", broken_rule, section + 1);
  }
  std::abort();
}

bool HasLineBreakOrNul(std::u16string_view text) {
  return text.find_first_of(std::u16string_view(u"\r\n\0", 3)) != std::u16string_view::npos;
}

bool IsTrimmed(std::u16string_view text) {
  return quelmora::Trim(text).size() == text.size();
}

void CheckFacts(const quelmora::ReportFacts& facts) {
  for (size_t s = 0; s < quelmora::kFactSectionCount; ++s) {
    const quelmora::FactObjects& objects = facts.sections[s];
    if (!objects.found()) Check(objects.empty(), "facts of a section that was not found");
    if (quelmora::kFactSections[s]->shape == quelmora::SectionShape::kObject) {
      Check(objects.size() <= 1, "a section of objects");
    }
    for (size_t i = 0; i < objects.size(); ++i) {
      const quelmora::FactList list = objects[i];
      Check(!list.empty(), "an object without facts");
      std::set<std::u16string_view> labels;
      for (size_t f = 0; f < list.size(); ++f) {
        const quelmora::Fact fact = list[f];
        Check(!HasLineBreakOrNul(fact.label) && IsTrimmed(fact.label), "a label not as read");
        Check(labels.insert(fact.label).second, "a label twice in one object");
        for (size_t start = 0;;) {
          const size_t end = fact.value.find(u'\n', start);
          const std::u16string_view part = fact.value.substr(start, end - start);
          Check(!HasLineBreakOrNul(part) && IsTrimmed(part), "a value not as read");
          if (end == std::u16string_view::npos) break;
          start = end + 1;
        }
      }
    }
  }
}

void CheckResult(const quelmora::ReportResult& result) {
  Check(!HasLineBreakOrNul(result.version), "line break or NUL in the version");
  // "result:" and "version:", and a line for each of the verdict's notes.
  size_t expected_dump_lines =
      2 + (result.verdict.whole() ? 0 : 1) + (result.verdict.quote_prefix.empty() ? 0 : 1);
  Check(result.verdict.partial.find('\n') == std::string::npos, "a reason on several lines");
  for (int s = 0; s < static_cast<int>(quelmora::kSectionCount); ++s) {
    const quelmora::TextLines& section = result.sections[static_cast<size_t>(s)];
    if (!result.ok()) Check(section.empty(), "section filled without a version", s);
    if (!section.empty()) Check(!quelmora::IsBlank(section.back()), "blank last line", s);
    for (size_t i = 0; i < section.size(); ++i) {
      Check(!HasLineBreakOrNul(section[i]), "line break or NUL in a section line", s);
    }
    expected_dump_lines += 1 + section.size();
  }

  std::string dump;
  quelmora::WriteDump(result, [&](std::string_view text) { dump += text; });
  size_t dump_lines = 0;
  for (char c : dump) dump_lines += c == '\n';
  Check(dump_lines == expected_dump_lines, "dump line count differs from the result");
  Check(!dump.empty() && dump.back() == '\n', "dump does not end with a line end");
  CheckFacts(result.facts);
}

void CheckReports(const std::vector<quelmora::ReportResult>& reports) {
  Check(!reports.empty(), "no result at all");
  for (size_t r = 0; r < reports.size(); ++r) {
    const quelmora::ReportResult& report = reports[r];
    CheckResult(report);
    const quelmora::ReportVerdict& verdict = report.verdict;
    if (r > 0) {
      Check(report.facts[quelmora::FactSectionId::kSystem].found(),
            "a report after the first without System Information");
    }
    if (!verdict.is_report) {
      Check(reports.size() == 1, "a text that is no report split in several");
      Check(!report.ok() && verdict.whole(), "no report, but a version or a verdict");
    }
    Check(verdict.quote_prefix == reports.front().verdict.quote_prefix,
          "the reports of a text quoted otherwise");
    Check(verdict.quote_prefix.empty() ||
              quelmora::QuotePrefixOf(verdict.quote_prefix) == verdict.quote_prefix,
          "a quote mark that is none");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckReports(quelmora::InterpretReportsInBytes(bytes));
  CheckReports(quelmora::InterpretReportsInBytes(bytes, quelmora::CodePageChoice::Auto()));
  return 0;
}
