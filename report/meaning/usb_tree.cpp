#include "report/meaning/usb_tree.h"

#include "report/base/text.h"

namespace quelmora {

void UsbTreeReader::Line(std::string_view line, FactSectionId id, ReadingWriter& writer) {
  // The levels drawn before the line: "| " each (the last may have lost
  // its space).
  size_t levels = 0;
  size_t at = 0;
  while (at < line.size() && line[at] == '|') {
    ++levels;
    ++at;
    if (at < line.size() && line[at] == ' ') ++at;
  }
  const std::string_view rest = line.substr(at);
  // "+-+ name" one level below the line's, "+ name" a root.
  auto mark = [&](std::string_view sign) {
    return rest.substr(0, sign.size()) == sign &&
           (rest.size() == sign.size() || rest[sign.size()] == ' ');
  };
  const bool child = mark("+-+");
  if (child || mark("+")) {
    const size_t sign = child ? 3 : 1;
    writer.BeginObject(id);
    writer.AddFact(id, kUsbNameLabel, Trim(rest.substr(sign)));
    writer.ReserveLabel(id, kUsbDepthLabel);
    writer.Facts(id).usb_depths.push_back(child ? levels + 1 : levels);
    open_ = true;
    return;
  }
  const std::string_view text = Trim(rest);
  if (text.empty()) return;
  if (!open_) {
    // Lines before the first device are kept with an object of their own.
    writer.BeginObject(id);
    writer.Facts(id).usb_depths.push_back(SectionFacts::kNoUsbDepth);
    open_ = true;
  }
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    writer.AddFact(id, "", text);
  } else {
    writer.AddFact(id, Trim(text.substr(0, colon)), Trim(text.substr(colon + 1)));
  }
}

}  // namespace quelmora
