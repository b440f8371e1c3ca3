#pragma once

#include <string>

#include "report/text_lines.h"

namespace quelmora {

// CR LF ends one line; every other CR or LF ends a line by itself. A text
// that ends with a line end has no empty line after it; a last line without
// one still counts. The text is expected to be cut at its first NUL already.
TextLines SplitLines(std::u16string text);

}  // namespace quelmora
