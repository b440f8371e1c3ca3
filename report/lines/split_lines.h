#pragma once

#include <string>

#include "report/base/text_lines.h"

namespace quelmora {

// The lines of a whole text, as LineSplitter (line_splitter.h) gives them:
// CR LF ends one line; every other CR or LF ends a line by itself. A text
// that ends with a line end has no empty line after it; a last line without
// one still counts. The text ends at its first NUL.
TextLines SplitLines(std::u16string text);

}  // namespace quelmora
