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
//   partial: <why>               (a report that is not whole)
//   quoted: ...                  (a report quoted in a mail)
//   finding: <level> <key>: <sentence>   (each finding, the most severe first)
//   report: <the report's time>  (2024-09-24 07:59)
//   windows:, machine:, processor:, memory:, directx:
//   display: <card>; driver <version>, <date>; <mode>; <model, feature levels>
//   sound: <description>; driver <version>               (one per device)
//   microphone: <description>; driver <version>          (one per device)
//   controllers: <names>         (DirectInput devices but mouse and keyboard)
//   disk: <drive> <free> free of <total>                 (one per drive)
//   crashes: <what> ×<n>; ...    (crashes, hangs and kernel events, grouped)
//   note: <tab>: <text>          (each note but "No problems found.")
//   notes: no problems found     (when every note says so)
// A value on several lines of the report is joined into one. `reason` is
// why there is no result; empty when there is one.
// The sections whose facts the summary shows, those its findings are
// found in among them: the others need not be read.
FactSectionSet SummarySections();

void WriteSummary(const Reading& reading, std::string_view reason,
                  const std::function<void(std::string_view)>& write);

}  // namespace quelmora
