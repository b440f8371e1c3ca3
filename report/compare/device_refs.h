// Who the devices of two reports are, for their comparison: each one's
// name and identity, the devices listed many times alike, and what moved
// from one device to another.
#pragma once

#include <cstddef>
#include <map>
#include <string_view>
#include <vector>

#include "report/compare/diff_matcher.h"
#include "report/model/reading.h"
#include "report/model/section_table.h"

namespace quelmora {

// A device, as its changes name it.
struct DeviceRef {
  std::string_view name;
  std::string_view identity;
  std::string_view identity_label;
  bool named_alike = false;
};

// Who each device is: its name, and the first of its section's identity
// labels that it has a value for.
std::vector<DeviceRef> DeviceRefs(const Reading& reading, FactSectionId id);
// Their keys for MatchItems.
std::vector<MatchKey> MatchKeys(const std::vector<DeviceRef>& refs);
// Marks the devices whose name more than one device has on either side.
void MarkNamedAlike(std::vector<DeviceRef>& old_refs, std::vector<DeviceRef>& new_refs);

// Of two spellings of a name, the one with more characters beyond ASCII:
// the one whose report could write them.
std::string_view Richer(std::string_view a, std::string_view b);

// Devices listed many times alike, grouped by name and identity.
struct DeviceGroups {
  std::vector<MatchKey> keys;  // one per name and identity, in report order
  std::vector<size_t> first;   // the first device of each
  std::vector<size_t> counts;
};
DeviceGroups GroupsOf(const std::vector<DeviceRef>& refs);

// What a device drives (a monitor) that one report has on one device and
// the other on a device of another name: it moved.
struct DeviceMoves {
  std::map<size_t, size_t> to;    // new device -> old device it came from
  std::map<size_t, size_t> from;  // old device -> new device it went to
};
DeviceMoves MovesOf(const std::vector<DeviceRef>& old_refs, const std::vector<DeviceRef>& new_refs);

}  // namespace quelmora
