// From a report file or its bytes to what the window shows.
#pragma once

#include <string_view>

#include "report/interpret.h"
#include "report/read_file.h"

namespace quelmora {

ReportResult InterpretReportBytes(std::string_view bytes);

// A missing, unreadable or version-less report gives a result that is not
// ok(). Never throws; never changes the file.
ReportResult LoadReport(const NativePath& path);

}  // namespace quelmora
