// From a report file or its bytes to what the window shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report/interpret.h"
#include "report/read_file.h"

namespace quelmora {

ReportResult InterpretReportBytes(std::string_view bytes);

// Why a report gave no result.
enum class LoadFailure {
  kNone,
  kMissing,     // no file at the path
  kUnreadable,  // the file cannot be opened or read
  kNoVersion,   // read, but no line gives a version
};

// Reads reports one after another. Its buffers are kept from one report to
// the next, so that a run over many reports does not take fresh memory (and
// pay for its first touch) for each; those of a report larger than half a
// megabyte are given back as soon as they are done with, so that reading a
// large report never holds more than reading it alone would.
class ReportReader {
 public:
  // A missing, unreadable or version-less report gives a result that is not
  // ok(), and `failure` (when given) says which. Never throws; never
  // changes the file.
  ReportResult Read(const NativePath& path, LoadFailure* failure = nullptr);

 private:
  std::string bytes_;
  std::u16string text_;
  std::vector<std::uint32_t> ends_;
};

// One report read by a reader of its own.
ReportResult LoadReport(const NativePath& path);

}  // namespace quelmora
