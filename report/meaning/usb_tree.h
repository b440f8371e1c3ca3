// "USB Devices": a tree the diagnostic tool draws with "+-+" before each
// device and "| " for each level above it, each device's labelled lines
// below it:
//   + USB Root Hub (USB 3.0)
//   | Vendor/Product ID: 0x8086, 0x7A60
//   +-+ Generic USB Hub
//   | | Vendor/Product ID: 0x05E3, 0x0608
//   | +-+ USB Composite Device
// Read as one object per device, in report order, with two labels of our
// own first: "name", and "depth" (0 for a root hub) as digits.
#pragma once

#include <cstddef>
#include <string_view>

#include "report/meaning/report_facts.h"

namespace quelmora {

constexpr std::u16string_view kUsbNameLabel = u"name";
constexpr std::u16string_view kUsbDepthLabel = u"depth";

// Whether `fact` is a device's depth as this reader wrote it: the label
// "depth" and digits without a leading zero. A line of the report that is
// itself labelled "depth" (before the first device, say) may hold anything.
bool IsUsbDepth(const Fact& fact);

class UsbTreeReader {
 public:
  // A line of the section's body, into `devices`.
  void Line(std::u16string_view line, FactObjects& devices);
  // A new section: no device is open.
  void Reset() { open_ = false; }

 private:
  bool open_ = false;  // a device takes labelled lines
};

}  // namespace quelmora
