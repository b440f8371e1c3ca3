// What report-dump --summary prints for one report: a few lines that a
// person reads in five seconds.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "report/load_report.h"

namespace quelmora {

// "label: value" lines, each ended by LF, in this order, every one left out
// when the report does not give it:
//   error: <reason>              (no result)
//   windows:, machine:, processor:, memory:, directx:
//   display: <card>; driver <version>, <date>; <mode>   (one per device)
//   sound: <description>; driver <version>               (one per device)
//   note: <tab>: <text>          (each note but "No problems found.")
//   notes: no problems found     (when every note says so)
//   partial: ...                 (when the text lacks System Information
//                                 or every device section)
// A value on several lines of the report is joined into one.
struct SummaryStatus {
  std::string reason;      // why there is no result; empty when there is one
  bool text_read = false;  // a text was read, whole or partial
};
void WriteSummary(const ReportResult& result, const SummaryStatus& status,
                  const std::function<void(std::string_view)>& write);

// The status of a saved report's reading.
SummaryStatus SummaryStatusOf(const ReportResult& result, const LoadError& error);

}  // namespace quelmora
