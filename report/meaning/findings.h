// The findings' rules, in one table: a row each, with its key, its level,
// the rule in words, the sentence it says and where its threshold comes
// from, and the check that applies it to a reading's facts and derived
// values. Each rule reads only the report's own data, never a list kept
// outside it. They run once, when a report has ended, right after the
// derived values (derived_values.h); the reading keeps what they found
// (report/model/finding.h). docs/findings.md lists every row, with its
// reason and the real reports that show it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "report/model/reading_writer.h"

namespace quelmora {

// A finding as a rule makes it, before the reading keeps its text.
struct FoundFinding {
  const FindingRule* rule = nullptr;
  std::string about;
  std::string says;

  bool operator==(const FoundFinding&) const = default;
};

// What the checks hand their findings to: each one's sentence made from
// its row's, and a finding said once (a card driving two monitors is listed
// twice in a report, and is one card).
class FindingList {
 public:
  explicit FindingList(std::vector<FoundFinding>& found) : found_(found) {}

  // A finding of `rule` about `about`: `what` and `times` fill the row's
  // sentence.
  void Add(const FindingRule& rule, std::string_view about, std::string_view what = {},
           size_t times = 0);

 private:
  std::vector<FoundFinding>& found_;
};

// What a check reads: the reading, and the values of its display devices
// that the rules read, found once (findings.cpp).
class FindingFacts;

using FindingCheck = void (*)(const FindingFacts& facts, const FindingRule& rule,
                              FindingList& found);

// A row of the table: the rule as findings point to it, and its check.
struct FindingRow {
  FindingRule rule;
  FindingCheck check;
};

// Every row, the most severe first.
std::span<const FindingRow> FindingRows();

// The row of a key, or null.
const FindingRule* FindingRuleKeyed(std::string_view key);

// The sections whose facts the rules read, and those that settle their
// driver dates: an output that shows findings reads at least these.
FactSectionSet FindingSections();

// A row's sentence with "{about}", "{what}" and "{times}" ("once", "3
// times") filled in.
std::string FillSentence(std::string_view says, std::string_view about, std::string_view what,
                         size_t times);

// The rule of disk-nearly-full: a drive with less than this part of its
// "Total Space" free (a tenth), or the drive of "Windows Dir" with less
// than this many GB free.
inline constexpr double kNearlyFullPart = 10;
inline constexpr double kWindowsDriveLeastFreeGb = 5;
inline constexpr std::string_view kFreeSpaceLabel = "Free Space";

// A drive's "Free Space" and "Total Space" in GB, as the reading derived
// them, and whether Windows is on it; none where either is not read.
struct DriveSpace {
  double free_gb = 0;
  double total_gb = 0;
  bool holds_windows = false;
};
std::optional<DriveSpace> DriveSpaceOf(const Reading& reading, size_t drive);

// Whether a drive is nearly full by the rule of disk-nearly-full.
bool NearlyFull(const DriveSpace& space);

// The findings of a reading whose facts and derived values are read: the
// most severe first, then in the table's order, then in report order.
std::vector<FoundFinding> FindFindings(const Reading& reading);

// The same, kept in the reading (Reading::findings).
void DeriveFindings(ReadingWriter& writer);

}  // namespace quelmora
