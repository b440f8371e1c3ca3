#include "report/split_lines.h"

#include "report/line_splitter.h"

namespace quelmora {

TextLines SplitLines(std::u16string_view text) {
  TextLines lines;
  LineSplitter splitter;
  const auto keep = [&](std::u16string_view line) { lines.Append(line); };
  splitter.Feed(text, keep);
  splitter.Finish(keep);
  return lines;
}

}  // namespace quelmora
