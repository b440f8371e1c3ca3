#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "report/text_lines.h"

namespace quelmora {

// CR LF ends one line; every other CR or LF ends a line by itself. A text
// that ends with a line end has no empty line after it; a last line without
// one still counts. The text is expected to be cut at its first NUL already.
TextLines SplitLines(std::u16string text);

// The same in place: the line ends are taken out of `text`, and `ends`
// gets the end offset of each line (what TextLines is made of), reusing
// the room it has.
void SplitLinesInPlace(std::u16string& text, std::vector<std::uint32_t>& ends);

}  // namespace quelmora
