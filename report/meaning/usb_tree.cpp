#include "report/meaning/usb_tree.h"

#include <string>

#include "report/base/text.h"

namespace quelmora {

bool IsUsbDepth(const Fact& fact) {
  const std::u16string_view digits = fact.value;
  if (fact.label != kUsbDepthLabel || digits.empty()) return false;
  if (digits[0] == u'0' && digits.size() > 1) return false;
  for (const char16_t c : digits) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

void UsbTreeReader::Line(std::u16string_view line, FactObjects& devices) {
  // The levels drawn before the line: "| " each (the last may have lost
  // its space).
  size_t levels = 0;
  size_t at = 0;
  while (at < line.size() && line[at] == u'|') {
    ++levels;
    ++at;
    if (at < line.size() && line[at] == u' ') ++at;
  }
  const std::u16string_view rest = line.substr(at);
  // "+-+ name" one level below the line's, "+ name" a root.
  auto mark = [&](std::u16string_view sign) {
    return rest.substr(0, sign.size()) == sign &&
           (rest.size() == sign.size() || rest[sign.size()] == u' ');
  };
  const bool child = mark(u"+-+");
  if (child || mark(u"+")) {
    const size_t sign = child ? 3 : 1;
    devices.BeginObject();
    devices.Add(kUsbNameLabel, Trim(rest.substr(sign)));
    devices.Add(kUsbDepthLabel, NumberText(child ? levels + 1 : levels));
    open_ = true;
    return;
  }
  const std::u16string_view text = Trim(rest);
  if (text.empty()) return;
  if (!open_) {
    // Lines before the first device are kept with an object of their own.
    devices.BeginObject();
    open_ = true;
  }
  const size_t colon = text.find(u':');
  if (colon == std::u16string_view::npos) {
    devices.Add(u"", text);
  } else {
    devices.Add(Trim(text.substr(0, colon)), Trim(text.substr(colon + 1)));
  }
}

}  // namespace quelmora
