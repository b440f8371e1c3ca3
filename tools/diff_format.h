// What report-dump --diff prints: the changes between two reports, as
// lines a person reads without the files at hand, or as one JSON object.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "report/report_diff.h"

namespace quelmora {

// One line per change, ended by LF, in the changes' order:
//   version: DirectX 11 -> DirectX 12
//   system: Operating System: Windows 10 ... -> Windows 11 ...
//   system: + Miracast: Available, with HDCP
//   display device "NVIDIA GeForce RTX 3070": Driver Version: 31.0.15.3623 -> 32.0.15.9174
//   sound device "Speakers (USB Audio)": added
//   directshow filters: - Filter Gamma: gamma.dll,2.5
// "+" marks what only the new report has, "-" what only the old one had.
// No change at all is the one line "no change".
void WriteDiffText(const std::vector<ReportChange>& changes,
                   const std::function<void(std::string_view)>& write);

// One object on one line, ended by LF:
//   {"old":<path>,"new":<path>,"changes":[{"part":...,["device":...,]
//    ["label":...|"entry":...,]"change":"changed"|"added"|"removed",
//    ["old":...,]["new":...]},...]}
// The paths are UTF-8.
void AppendDiffJson(std::string& out, std::string_view old_path, std::string_view new_path,
                    const std::vector<ReportChange>& changes);

}  // namespace quelmora
