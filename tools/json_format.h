// The JSON Lines report-dump prints with --json: one object per report.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "report/load_report.h"
#include "tools/json_writer.h"

namespace quelmora {

// A member that comes before the reading: "file", or for a check of this
// machine "computer" and "checked_at". Values are UTF-8.
struct JsonHead {
  std::string_view key;
  std::string_view value;
};

// Writes one line, ended by LF, through `buffer` to `write` (in pieces of a
// few dozen kilobytes, the rest left in `buffer` for the caller to write):
//   {<head>[,"report":N],"result":"ok"|"error"[,"reason":...]
//    [,"partial":...][,"quoted":...],"version":...,
//    "debug_levels":[...],"input_devices":[...],"directshow_filters":[...],
//    "video_compressors":[...],"audio_compressors":[...],
//    "system":{...},"notes":{...},"display_devices":[{...},...],
//    "sound_devices":[...],"sound_capture_devices":[...],
//    "directinput_devices":[...],...[,"report_time":...],
//    "findings":[{"key":...,"level":...,"about":...,"says":...},...]
//    [,"code_page":...,"code_page_from":...]}
// "report" only when the file holds more than one. The lists hold the
// lines the window's five memos would show; the facts are objects of the
// report's labels and values (docs/report-facts.md). A result that is not
// ok() carries `reason`, in a few words that a filter can match by their
// start; a report that is not whole, "partial" with why.
void WriteJsonLine(std::string& buffer, const std::function<void(std::string_view)>& write,
                   std::initializer_list<JsonHead> head, const Reading& reading,
                   std::string_view reason, ReportPlace place = {});

// The same line through a writer that the caller keeps from line to line,
// with its buffer's room; all of it is handed to the writer's drain.
void WriteJsonLine(JsonWriter& json, std::initializer_list<JsonHead> head, const Reading& reading,
                   std::string_view reason, ReportPlace place = {});

// The key for why a text was read in its code page: "byte_order_mark",
// "valid_utf8", "language_line", "detector", "system" or "option".
std::string_view CodePageReasonKey(CodePageReason reason);

}  // namespace quelmora
