#include "tools/summary_crashes.h"

#include <algorithm>
#include <vector>

#include "report/meaning/error_reports.h"
#include "report/encoding/text_convert.h"

namespace quelmora {

namespace {

constexpr size_t kGroupsShown = 3;

struct Group {
  std::u16string what;
  size_t count = 0;
};

}  // namespace

std::string CrashesLine(const FactObjects& error_reports) {
  std::vector<Group> groups;  // in order of their first report
  for (size_t i = 0; i < error_reports.size(); ++i) {
    const ErrorReport report = ErrorReportOf(error_reports[i]);
    if (report.kind == EventKind::kOther) continue;
    const std::u16string what = DescribeErrorReport(report);
    auto group =
        std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.what == what; });
    if (group == groups.end()) group = groups.insert(groups.end(), {what, 0});
    ++group->count;
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const Group& a, const Group& b) { return a.count > b.count; });
  std::string line;
  for (size_t g = 0; g < groups.size() && g < kGroupsShown; ++g) {
    if (!line.empty()) line += "; ";
    line += ToUtf8(groups[g].what) + " \xC3\x97" + std::to_string(groups[g].count);
  }
  if (groups.size() > kGroupsShown) {
    size_t rest = 0;
    for (size_t g = kGroupsShown; g < groups.size(); ++g) rest += groups[g].count;
    line += "; and " + std::to_string(rest) + " more";
  }
  return line;
}

}  // namespace quelmora
