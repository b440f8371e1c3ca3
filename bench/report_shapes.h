// Report inputs for the benchmarks and for memory measurements: a realistic
// report grown to a given size, and hostile shapes built to expose work that
// grows faster than the input or memory that grows much larger than it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "report/input/read_file.h"

namespace quelmora::bench {

// All bytes of a file, read as the reading reads a report; nothing when it
// cannot be opened or read.
std::optional<std::string> ReadWholeFile(const NativePath& path);

constexpr size_t kMiB = size_t{1} << 20;

struct HostileShape {
  std::string_view name;   // short, usable in file and benchmark names
  std::string_view label;  // what the input looks like
  std::string (*make)(size_t size);
};

// Every hostile shape; each makes an ANSI report of at most `size` bytes
// (and within a few bytes of it) with a version line, so that it counts as
// read and its sections are tried.
std::span<const HostileShape> HostileShapes();

// The report the realistic input is grown from.
struct RealisticSource {
  std::string bytes;
  bool real;          // false: the synthetic stand-in
  std::string label;  // where the bytes came from
};

// Reads the file named by QUELMORA_BENCH_REPORT, or else the default real
// report this build was configured with. When neither can be read, falls
// back to SyntheticReport() and says so in the label.
RealisticSource LoadRealisticSource();

// A made-up report of about 80 KB laid out like a real one of a recent
// system: CR LF, Windows-1252, all five sections with realistic entries.
std::string SyntheticReport();

// `report` in full, then its lines again from the start, over and over,
// stopping at a line end so that the result holds at most `size` bytes. It
// stays one report: the copies' "System Information" title is another.
std::string GrowReport(std::string_view report, size_t size);

}  // namespace quelmora::bench
