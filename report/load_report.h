// From a report file or its bytes to what the window shows.
#pragma once

#include <filesystem>
#include <string_view>

#include "report/interpret.h"

namespace quelmora {

ReportResult InterpretReportBytes(std::string_view bytes);

// A missing, unreadable or version-less report gives a result that is not
// ok(). Never throws; never changes the file.
ReportResult LoadReport(const std::filesystem::path& path);

}  // namespace quelmora
