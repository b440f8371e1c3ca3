// report-dump --check --output: the links on the way to the file that gets
// the line. A folder on that way that is a junction, a symbolic link or any
// other reparse point would take the file, written as whoever runs the
// check (often SYSTEM), to wherever the link's owner points it; a file that
// is one would be replaced at a place the link's owner chose. The delivery
// refuses both.
//
// Each part of the path is looked at by its name (GetFileAttributesW), as
// Wine shows a link only that way; and the file's folder once more through
// a handle that is held open while the line is written, so that the folder
// cannot be renamed and a link put in its place in between.
#pragma once

#include <string>
#include <string_view>

#include "report/base/owners_win.h"
#include "tools/dump_arguments.h"
#include "tools/failure_words.h"

namespace quelmora {

// A link on the way to a file: the kind of part it is (a folder, or the
// file itself), its full path, and the call that showed it.
struct FoundLink {
  DumpTrouble kind = DumpTrouble::kFolderIsLink;  // or kFileIsLink
  NativePath path;
  std::string_view call;  // a literal; empty when no link was found
};

// The first part of `target`'s full path, from below its root down to the
// file itself, that exists and is a reparse point; an empty call when there
// is none. A DFS namespace's links, which only the namespace's
// administrators make, count as no link: a share reached through one is a
// share like any other.
FoundLink FindLinkOnTheWay(const NativePath& target);

// The folder that holds `target`, opened without FILE_SHARE_DELETE so that
// it cannot be renamed or removed while the handle is held, and `link` set
// when that handle shows a reparse point. A folder that cannot be opened so
// gives no handle: the calls that write the file say what is wrong with it.
UniqueFile HoldFolderOf(const NativePath& target, FoundLink& link);

// What a found link is, in words: "the folder is a link: C:\out
// (GetFileAttributesW: a reparse point)".
std::string LinkWords(const FoundLink& link);

}  // namespace quelmora
