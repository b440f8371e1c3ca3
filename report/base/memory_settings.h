// How the reading uses memory, in one place: every size that decides how
// much it takes, how often it asks for more and what it keeps from one
// report to the next, each with its reason. The figures behind them are in
// docs/performance.md.
#pragma once

#include <cstddef>

namespace quelmora {

// The pieces a report file is read in: large enough that reading costs few
// calls, small enough to stay in the caches and never to matter.
inline constexpr size_t kReportPieceBytes = size_t{64} << 10;

// A whole input held in memory (standard input or a pipe read with
// --code-page auto, which must look at all of it first) is given back
// after the reading when it took more than this; a smaller one's room is
// kept for the next.
inline constexpr size_t kKeptInputBytes = size_t{512} << 10;

// The reading's text is kept in one arena of blocks that are never moved
// (report/model/text_arena.h). Its offsets count in slots of this size: a
// block takes whole slots, and a span's bytes are found from its slot in
// one step.
inline constexpr size_t kArenaSlotBytes = size_t{16} << 10;
// Blocks are small while the arena is: a report of a few kilobytes takes
// no more than that.
inline constexpr size_t kSmallArenaBlockBytes = size_t{64} << 10;
// Past this much text in all, blocks are large ones: a report that large
// goes on, and large blocks fill with few page faults.
inline constexpr size_t kSmallArenaUpTo = size_t{1} << 20;

// A block of this size (2 MiB) or more is large: where the system offers
// them (Linux's transparent huge pages), it is mapped on its own on a huge
// page's boundary and asked to be backed by huge pages. Filling a few
// megabytes of fresh memory a small page at a time costs a fault for every
// 4 KiB, which on a virtual machine takes longer than reading those
// megabytes. (On Windows, large pages need a privilege that a program run
// by a person does not hold: the allocator's memory.)
inline constexpr size_t kLargeArenaBlockBytes = size_t{2} << 20;
inline constexpr size_t kHugePageBytes = size_t{2} << 20;

// The reading's records (facts, objects, list lines and entries) are kept
// in chunks of up to this many, which are never moved either: a list that
// grows is never copied to grow, and never holds twice its room.
inline constexpr size_t kRecordsPerChunk = 1024;

// A piece of bytes is decoded this much at a time, so that the decoded
// text's buffer stays small whatever the pieces read.
inline constexpr size_t kDecodeBytes = size_t{16} << 10;

// Output (a JSON line, the text of the lists) is handed on whenever this
// much of it is waiting, so that a large report's is never held whole:
// the output's buffer stays about this size, whatever the report's.
inline constexpr size_t kOutputDrainBytes = size_t{32} << 10;

// With several jobs a file's output is held whole until its turn; the
// buffer it was made in keeps its room for the next file of its slot up to
// this much (every real report's output is smaller), and one that grew
// past it is given back. With one job the output is written whenever
// kOutputDrainBytes of it wait, as the outputs hand it on: a huge report's
// is never held whole, and one job takes no more memory than it did.
inline constexpr size_t kKeptOutputBytes = size_t{256} << 10;

// With several jobs, how many files' outputs may exist at once for each
// job: being made, or done and waiting for the files before them. A file
// that takes long, or a job that the system set aside for a moment, holds
// up the writing of those after it, not their reading, until this many
// wait: eight real reports are about three milliseconds of a job's
// reading, a time slice of a busy system's. Four per job kept fewer cores
// busy on a loaded machine; sixteen took a third more memory again
// (docs/performance.md).
inline constexpr size_t kOutputsPerJob = 8;

// Asks the C library's allocator, where it can be asked (glibc), to keep
// what one report gave back for the next, rather than return it to the
// system after every report and fault it in afresh: reports read one
// after another need much the same memory each, and a thousand saved
// reports are read in half the time. The process is short-lived; its peak
// is the same either way. Elsewhere nothing.
void KeepFreedMemoryForTheNextReport();

}  // namespace quelmora
