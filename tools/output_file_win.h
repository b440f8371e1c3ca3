// report-dump --check --output: the line delivered to a file by report-dump
// itself, so that a scheduled task or a management tool runs one command
// and no script. The file is replaced whole or not at all: the line goes to
// a new file of a name of its own in the same folder (qrd????.tmp), is
// flushed to the disk, and that file is then moved over the old one in one
// step, so that whoever reads the folder (a share of many machines' files)
// sees the old line or the new one, never part of one. Whatever fails, the
// new file is removed and the old one stays as it was. A folder on the way
// that is a link, or a file that is one, is refused before anything is
// written (tools/output_links_win.h); an old file that a reader holds open
// is tried again for a few seconds.
#pragma once

#include <string>
#include <string_view>

#include "report/base/call_failure.h"
#include "tools/dump_arguments.h"
#include "tools/output_links_win.h"

namespace quelmora {

// The file that --output names: `given` itself, or "<computer>.json" in it
// when it is an existing folder or ends with a backslash or a slash (or
// with a quote, as a quoted "folder\" arrives).
DumpInput OutputFileFor(const DumpInput& given, std::string_view computer);

// Whether OutputFileFor names a file in `given` rather than `given` itself.
bool IsOutputFolder(const DumpInput& given);

// Why a file was not replaced: the Windows call that failed, or the link
// that was refused.
struct ReplaceFailure {
  CallFailure call;
  FoundLink link;  // its call is empty when no link was found
};

// Replaces the file at `target` by one that holds exactly `bytes`. False,
// with why, when it cannot; the old file is then as it was, and nothing new
// is left beside it.
bool ReplaceFileWhole(const NativePath& target, std::string_view bytes, ReplaceFailure& failure);

// How long, and how often, the old file is tried again while a reader
// holds it open: a reader of a share (a collecting script, an editor, an
// indexer) holds a small file for well under a second, and a check that
// took its minute can wait a few seconds more rather than lose its line.
inline constexpr unsigned kHeldFileRetryMs = 5000;
inline constexpr unsigned kHeldFileRetryPeriodMs = 250;

// The words for why the file was not replaced: "the line could not be
// written: access denied", "the line could not be written: the folder is a
// link: ...".
std::string ReplaceFailureWords(const ReplaceFailure& failure);

}  // namespace quelmora
