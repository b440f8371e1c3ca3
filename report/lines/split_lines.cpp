#include "report/lines/split_lines.h"

#include "report/lines/line_splitter.h"

namespace quelmora {

TextLines SplitLines(std::u16string text) {
  TextLines lines;
  LineSplitter splitter;
  const auto keep = [&](char16_t* line, size_t size) { lines.Append({line, size}); };
  splitter.Feed(text.data(), text.size(), keep);
  splitter.Finish(keep);
  return lines;
}

}  // namespace quelmora
