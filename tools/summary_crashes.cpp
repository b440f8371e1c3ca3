#include "tools/summary_crashes.h"

#include <algorithm>
#include <vector>

#include "report/encoding/text_convert.h"

namespace quelmora {

namespace {

constexpr size_t kGroupsShown = 3;

struct Group {
  std::string_view event;
  std::string_view subject;
  std::string_view words;  // the words of all its reports, or empty where they differ
  bool kernel = false;
  size_t count = 0;
};

std::string GroupName(const Group& group) {
  if (!group.words.empty()) return ValidUtf8(group.words);
  std::string name = ValidUtf8(group.event);
  if (!group.subject.empty()) {
    name += ' ';
    name += ValidUtf8(group.subject);
  }
  return name;
}

}  // namespace

std::string CrashesLine(const Reading& reading) {
  std::vector<Group> groups;  // in order of their first report
  for (const ErrorReportFields& report :
       reading.Facts(FactSectionId::kErrorReports).error_reports) {
    if (report.kind == EventKind::kOther) continue;
    const std::string_view event = reading.Text(report.event);
    const std::string_view subject = reading.Text(report.subject);
    const std::string_view words = reading.Text(report.words);
    auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
      return g.event == event && g.subject == subject;
    });
    if (group == groups.end()) {
      group = groups.insert(groups.end(),
                            {event, subject, words, report.kind == EventKind::kKernel, 0});
    } else if (group->words != words) {
      group->words = {};
    }
    ++group->count;
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const Group& a, const Group& b) { return a.count > b.count; });
  std::string line;
  size_t rest = 0;
  for (size_t g = 0; g < groups.size(); ++g) {
    if (g >= kGroupsShown && !groups[g].kernel) {
      rest += groups[g].count;
      continue;
    }
    if (!line.empty()) line += "; ";
    line += GroupName(groups[g]);
    line += " \xC3\x97";
    line += std::to_string(groups[g].count);
  }
  if (rest > 0) line += "; and " + std::to_string(rest) + " more";
  return line;
}

}  // namespace quelmora
