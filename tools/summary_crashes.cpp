#include "tools/summary_crashes.h"

#include <algorithm>
#include <vector>

#include "report/encoding/text_convert.h"

namespace quelmora {

namespace {

constexpr size_t kGroupsShown = 3;

struct Group {
  std::string_view what;
  size_t count = 0;
};

}  // namespace

std::string CrashesLine(const Reading& reading) {
  std::vector<Group> groups;  // in order of their first report
  for (const ErrorReportFields& report :
       reading.Facts(FactSectionId::kErrorReports).error_reports) {
    if (report.kind == EventKind::kOther) continue;
    const std::string_view what = reading.Text(report.words);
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
    line += ValidUtf8(groups[g].what) + " \xC3\x97" + std::to_string(groups[g].count);
  }
  if (groups.size() > kGroupsShown) {
    size_t rest = 0;
    for (size_t g = kGroupsShown; g < groups.size(); ++g) rest += groups[g].count;
    line += "; and " + std::to_string(rest) + " more";
  }
  return line;
}

}  // namespace quelmora
