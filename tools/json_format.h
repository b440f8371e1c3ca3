// The JSON Lines report-dump prints with --json: one object per report.
#pragma once

#include <string>
#include <string_view>

#include "report/load_report.h"

namespace quelmora {

// Appends `text` (UTF-8) to `out` as a JSON string, quotes included:
// '"', '\' and the control characters below U+0020 escaped as RFC 8259
// asks, everything else as it stands.
void AppendJsonString(std::string& out, std::string_view text);

// One line, ended by LF:
//   {"file":...,"result":"ok"|"error"[,"reason":...],"version":...,
//    "debug_levels":[...],"input_devices":[...],"directshow_filters":[...],
//    "video_compressors":[...],"audio_compressors":[...]}
// `file` is the path as given, in UTF-8; the lists hold the lines the
// window's five memos would show. An error carries a short reason, in the
// words of DescribeLoadError: "the file cannot be read: access denied".
std::string FormatJsonLine(std::string_view file, const ReportResult& result,
                           const LoadError& error);

// Why a reading gave no result, in the words of DescribeLoadError; a reading
// that failed without saying why had no version line. The same words in
// report-dump's JSON and text outputs.
std::string FailureReason(const LoadError& error);

}  // namespace quelmora
