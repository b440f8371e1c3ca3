// What a reading derives from its report, computed once when the report
// has ended (report/model/derived.h): the report's own time, the settled
// driver dates, the sizes in GB, an error report's own keys and words,
// which devices are one and what some are (device_groups.h), and then the
// findings (findings.h).
#pragma once

#include "report/model/reading_writer.h"

namespace quelmora {

void DeriveValues(ReadingWriter& writer);

}  // namespace quelmora
