// Which item of one reading is which of another: a device, or an entry of
// a list. An item is known by its name and, where the report gives one,
// what tells it from others of that name (a monitor, a hardware id); by
// order only when nothing does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quelmora {

struct MatchKey {
  std::string_view name;
  std::string_view identity;  // empty when the item has none
};

struct Matching {
  // (old item, new item), in the new items' order.
  std::vector<std::pair<size_t, size_t>> pairs;
  // Items on one side only, in their side's order.
  std::vector<size_t> only_old;
  std::vector<size_t> only_new;
};

// A name as it reads whatever code page wrote it: without the characters
// that a report could not write in its own ("®" dropped, "?" or a space in
// its place), so only its ASCII letters, digits and signs but "?".
std::string LooseName(std::string_view name);

// How items are paired, each pass on what the ones before left.
enum class MatchRule : std::uint8_t {
  // List entries: the same name and fields (twins), then the same name in
  // order, whatever the fields.
  kEntries,
  // Devices: the same name and identity; then, where one side has no
  // identity, the same name in order.
  kDevices,
};

// Pairs items in passes: the same name and identity; the same loose name
// and identity; then, in order, the same name, and the same loose name.
Matching MatchItems(const std::vector<MatchKey>& old_items, const std::vector<MatchKey>& new_items,
                    MatchRule rule);

}  // namespace quelmora
