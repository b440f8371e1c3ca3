#include "report/compare/device_refs.h"

#include <string>
#include <unordered_map>
#include <utility>

#include "report/base/text.h"

namespace quelmora {

namespace {

// Who a device is: its name, and the first of its section's identity
// labels that it has a value for.
DeviceRef RefOf(const ReportSection& section, const ObjectView& device) {
  DeviceRef ref;
  ref.name = device.ValueOf(section.name_label);
  for (const std::string_view label : section.identity_labels) {
    if (label.empty()) break;
    const std::string_view value = device.ValueOf(label);
    if (!value.empty()) {
      ref.identity = value;
      ref.identity_label = label;
      break;
    }
  }
  return ref;
}

}  // namespace

std::vector<DeviceRef> DeviceRefs(const Reading& reading, FactSectionId id) {
  std::vector<DeviceRef> refs;
  refs.reserve(reading.Objects(id));
  for (size_t i = 0; i < reading.Objects(id); ++i) {
    refs.push_back(RefOf(FactSection(id), reading.Object(id, i)));
  }
  return refs;
}

std::vector<MatchKey> MatchKeys(const std::vector<DeviceRef>& refs) {
  std::vector<MatchKey> keys;
  keys.reserve(refs.size());
  for (const DeviceRef& ref : refs) keys.push_back({ref.name, ref.identity});
  return keys;
}

void MarkNamedAlike(std::vector<DeviceRef>& old_refs, std::vector<DeviceRef>& new_refs) {
  std::unordered_map<std::string_view, size_t> old_names;
  std::unordered_map<std::string_view, size_t> new_names;
  for (const DeviceRef& ref : old_refs) ++old_names[ref.name];
  for (const DeviceRef& ref : new_refs) ++new_names[ref.name];
  auto alike = [&](std::string_view name) {
    const auto in_old = old_names.find(name);
    const auto in_new = new_names.find(name);
    return (in_old != old_names.end() && in_old->second > 1) ||
           (in_new != new_names.end() && in_new->second > 1);
  };
  for (DeviceRef& ref : old_refs) ref.named_alike = alike(ref.name);
  for (DeviceRef& ref : new_refs) ref.named_alike = alike(ref.name);
}

DeviceGroups GroupsOf(const std::vector<DeviceRef>& refs) {
  DeviceGroups groups;
  std::map<std::pair<std::string_view, std::string_view>, size_t> index;
  for (size_t i = 0; i < refs.size(); ++i) {
    const auto [at, fresh] =
        index.emplace(std::make_pair(refs[i].name, refs[i].identity), groups.keys.size());
    if (fresh) {
      groups.keys.push_back({refs[i].name, refs[i].identity});
      groups.first.push_back(i);
      groups.counts.push_back(0);
    }
    ++groups.counts[at->second];
  }
  return groups;
}

// Of two spellings of a name, the one with more characters beyond ASCII:
// the one whose report could write them.
std::string_view Richer(std::string_view a, std::string_view b) {
  // Counted as UTF-16 units: a lead byte of four (a pair of surrogates)
  // counts twice, every other lead byte once.
  auto beyond_ascii = [](std::string_view name) {
    size_t count = 0;
    for (const char c : name) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte >= 0xF0) {
        count += 2;
      } else if (byte >= 0xC0) {
        count += 1;
      }
    }
    return count;
  };
  return beyond_ascii(b) > beyond_ascii(a) ? b : a;
}

DeviceMoves MovesOf(const std::vector<DeviceRef>& old_refs,
                    const std::vector<DeviceRef>& new_refs) {
  // A monitor that either report has on a device of the same name
  // stayed where it was: only the others may have moved.
  auto key = [](const DeviceRef& ref) {
    return LooseName(ref.name) + '\0' + std::string(ref.identity);
  };
  std::unordered_map<std::string, size_t> old_keys;
  std::unordered_map<std::string, size_t> new_keys;
  for (const DeviceRef& ref : old_refs) ++old_keys[key(ref)];
  for (const DeviceRef& ref : new_refs) ++new_keys[key(ref)];
  DeviceMoves moves;
  std::unordered_map<std::string_view, size_t> new_by_identity;
  for (size_t j = 0; j < new_refs.size(); ++j) {
    if (new_refs[j].identity.empty() || old_keys.count(key(new_refs[j])) != 0) continue;
    new_by_identity.emplace(new_refs[j].identity, j);
  }
  for (size_t i = 0; i < old_refs.size(); ++i) {
    if (old_refs[i].identity.empty() || new_keys.count(key(old_refs[i])) != 0) continue;
    const auto there = new_by_identity.find(old_refs[i].identity);
    if (there == new_by_identity.end() || moves.to.count(there->second) != 0) continue;
    moves.to[there->second] = i;
    moves.from[i] = there->second;
  }
  return moves;
}

}  // namespace quelmora
