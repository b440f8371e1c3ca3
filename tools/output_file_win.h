// report-dump --check --output: the line delivered to a file by report-dump
// itself, so that a scheduled task or a management tool runs one command
// and no script. The file is replaced whole or not at all: the line goes to
// a new file of a name of its own in the same folder (qrd????.tmp), is
// flushed to the disk, and that file is then moved over the old one in one
// step, so that whoever reads the folder (a share of many machines' files)
// sees the old line or the new one, never part of one. Whatever fails, the
// new file is removed and the old one stays as it was.
#pragma once

#include <string>
#include <string_view>

#include "report/base/call_failure.h"
#include "tools/dump_arguments.h"

namespace quelmora {

// The file that --output names: `given` itself, or "<computer>.json" in it
// when it is an existing folder or ends with a backslash or a slash (or
// with a quote, as a quoted "folder\" arrives).
DumpInput OutputFileFor(const DumpInput& given, std::string_view computer);

// Whether OutputFileFor names a file in `given` rather than `given` itself.
bool IsOutputFolder(const DumpInput& given);

// Replaces the file at `target` by one that holds exactly `bytes`. False,
// with the Windows call that failed, when it cannot; the old file is then
// as it was, and nothing new is left beside it.
bool ReplaceFileWhole(const NativePath& target, std::string_view bytes, CallFailure& failure);

}  // namespace quelmora
