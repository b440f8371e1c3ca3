// What report-dump --summary prints for one report: a few lines that a
// person reads in five seconds.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "report/load_report.h"

namespace quelmora {

// The sections whose facts the summary shows, those its findings are
// found in among them: the others need not be read.
FactSectionSet SummarySections();

// "label: value" lines, each ended by LF, in the order a desk asks, every
// one left out when the report does not give it:
//   error: <reason>              (no result)
//   partial: <why>               (a report that is not whole)
//   quoted: ...                  (a report quoted in a mail)
//   finding: <level> <key>: <sentence>   (each finding, the most severe first;
//                                         "findings: none" when there is none)
//   report: <the report's time>  (2024-09-24 07:59)
//   windows:, machine: (name; maker and model; Machine Id), processor:,
//   memory:, directx:
//   display: <card>; <kind, memory>; driver <version>, <date>; <monitors
//            and modes>; <model, feature levels>   (one per card)
//   sound: <default>; driver <version>; voice <...>; and N more sound devices
//   microphone: the same of the capture devices
//   disks: <drive> <free> free of <total>, ...
//   crashes: <what> ×<n>; ...    (crashes, hangs and kernel events, grouped)
//   controllers: <names>         (DirectInput devices but mice and keyboards)
// A value on several lines of the report is joined into one. `reason` is
// why there is no result; empty when there is one. At most 15 lines
// besides the findings for every real report (docs/report-facts.md).
void WriteSummary(const Reading& reading, std::string_view reason,
                  const std::function<void(std::string_view)>& write);

}  // namespace quelmora
