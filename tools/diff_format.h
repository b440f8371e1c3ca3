// What report-dump --diff prints: the changes between two reports, as
// lines a person reads without the files at hand, or as one JSON object.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "report/compare/report_diff.h"

namespace quelmora {

// One line per change, ended by LF, in the changes' order:
//   finding new: problem gpu-reset: The display driver stopped responding ...
//   finding gone: warning disk-nearly-full: Drive C: has only 3.2 GB of ...
//   version: DirectX 11 -> DirectX 12
//   system: Operating System: Windows 10 ... -> Windows 11 ...
//   system: + Miracast: Available, with HDCP
//   display device "NVIDIA GeForce RTX 3070": Driver Version: 31.0.15.3623 -> 32.0.15.9174
//   display device "NVIDIA GeForce RTX 3070": and 23 other labels changed (--all shows them)
//   display device "Intel(R) UHD Graphics" (Monitor Id AOC2702): moved to "NVIDIA ..."
//   sound device "Speakers (USB Audio)": added
//   directinput device "USB Receiver" (Vendor/Product ID 0x046D, 0xC52B): ×12 -> ×5
//   directshow filters: - Filter Gamma: gamma.dll,2.5
//   directshow category "Video Capture Sources": + OBS Virtual Camera: 0x00200000,0,1,obs.dll,1.0
// "+" marks what only the new report has, "-" what only the old one had.
// Unless `all`, a device's labels that its section does not show first are
// counted in one line, and those of a device whose monitor moved follow
// from the move and go unsaid. No change at all is the one line
// "no change".
// What the comparison says of itself comes before them:
//   not compared: NEW is partial (the report ends inside "Sound Devices"; ...); its Sound
//     Capture Devices, DirectInput Devices, ... are missing
//   driver dates: all 12 moved by one hour (a daylight-saving change), not shown
void WriteDiffText(const std::vector<ReportChange>& changes, bool all,
                   const std::function<void(std::string_view)>& write, const DiffNotes& notes = {});

// The first line of a comparison of two machines' reports, with its line
// end; empty for one machine's:
//   two machines: A401WS6 and A401WS13 (their Machine name differs)
std::string TwoMachinesLine(const DiffNotes& notes);

// The line of one change, without its line end.
std::string DiffLine(const ReportChange& change);

// One of the two reports compared: its path as given (UTF-8), why it is
// not whole, when it is not, and why it may be cut, when it may.
struct DiffSide {
  std::string path;
  std::string partial;
  std::string may_be_cut;
};

// One object on one line, ended by LF:
//   {"old":<path>,"new":<path>,["old_partial":...,]["new_partial":...,]
//    ["old_may_be_cut":...,]["new_may_be_cut":...,]
//    "changes":[{"part":"findings","key":...,"level":...,"about":...,
//    "change":"added"|"removed","new"|"old":<sentence>,"text":...},...,
//    {"part":...,["device":...,
//    ["identity":...,]]["category":...,]["label":...|"entry":...,]
//    "change":"changed"|"added"|"removed"|"moved"|"count",
//    ["old":...,]["new":...,]["old_count":N,"new_count":N,]"text":...},...]}
// Every change, whatever the text would fold; "text" is its line. The
// paths are UTF-8.
void AppendDiffJson(std::string& out, const DiffSide& old_side, const DiffSide& new_side,
                    const std::vector<ReportChange>& changes, const DiffNotes& notes = {});

}  // namespace quelmora
