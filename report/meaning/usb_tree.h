// "USB Devices": a tree the diagnostic tool draws with "+-+" before each
// device and "| " for each level above it, each device's labelled lines
// below it:
//   + USB Root Hub (USB 3.0)
//   | Vendor/Product ID: 0x8086, 0x7A60
//   +-+ Generic USB Hub
//   | | Vendor/Product ID: 0x05E3, 0x0608
//   | +-+ USB Composite Device
// Read as one object per device, in report order: first a label of our
// own, "name", then the device's lines; its depth in the tree (0 for a
// root hub) is kept beside it, and the label "depth" is the device's too.
#pragma once

#include <cstddef>
#include <string_view>

#include "report/model/reading_writer.h"

namespace quelmora {

inline constexpr std::string_view kUsbNameLabel = "name";
inline constexpr std::string_view kUsbDepthLabel = "depth";

class UsbTreeReader {
 public:
  // A line of the section's body, into the section `id`.
  void Line(std::string_view line, FactSectionId id, ReadingWriter& writer);
  // A new section: no device is open.
  void Reset() { open_ = false; }

 private:
  bool open_ = false;  // a device takes labelled lines
};

}  // namespace quelmora
