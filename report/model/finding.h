// A finding: one thing a desk would act on, decided by one documented rule
// from the report's own data. The rules are rows of one table
// (report/meaning/findings.h); the reading keeps what they found, and every
// output only reads it (docs/findings.md lists the rows).
#pragma once

#include <cstdint>
#include <string_view>

#include "report/model/section_table.h"
#include "report/model/text_arena.h"

namespace quelmora {

// How much a finding weighs, the most severe first: a problem keeps the
// machine from running what it should (a failure, a missing driver), a
// warning is likely to cause trouble, a note is good to know.
enum class FindingLevel : std::uint8_t { kProblem, kWarning, kNote };

// "problem", "warning", "note": report-dump's words for them.
constexpr std::string_view FindingLevelKey(FindingLevel level) {
  switch (level) {
    case FindingLevel::kProblem:
      return "problem";
    case FindingLevel::kWarning:
      return "warning";
    case FindingLevel::kNote:
      return "note";
  }
  return {};
}

// A row of the findings' table: its key, its level, its rule in words, the
// sentence it says (with "{about}", "{what}" and "{times}" filled in for
// each finding), where its threshold comes from, and the sections whose
// facts it reads: a report that lacks one of them cannot show that such a
// finding is gone.
struct FindingRule {
  std::string_view key;
  FindingLevel level = FindingLevel::kNote;
  std::string_view when;
  std::string_view says;
  std::string_view threshold;
  FactSectionSet reads = FactSectionSet::None();
};

// What a rule found: its row, what it is about (a device, a drive, a
// program), and its sentence filled in, one a desk can paste to a customer.
struct Finding {
  const FindingRule* rule = nullptr;
  Span about;
  Span says;

  std::string_view key() const { return rule->key; }
  FindingLevel level() const { return rule->level; }
};

}  // namespace quelmora
