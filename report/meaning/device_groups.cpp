#include "report/meaning/device_groups.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "report/base/text.h"

namespace quelmora {

namespace {

// The value of `label` trimmed, or empty where the object (or the whole
// reading) has no such label. Each label's number is found once, before
// a section's objects are looked through.
std::string_view ValueOf(const ObjectView& object, LabelId label) {
  return label == kNoLabel ? std::string_view() : Trim(object.Find(label).value_or(""));
}

LabelId LabelOf(const Reading& reading, std::string_view label) {
  return reading.labels.Find(label, reading.text);
}

std::uint32_t Place(size_t index) {
  return static_cast<std::uint32_t>(index);
}

// ---------------------------------------------------------------------------
// Cards

constexpr std::string_view kCardLabels[] = {"Card name", "Vendor ID",    "Device ID",
                                            "SubSys ID", "Manufacturer", "Driver Version"};

GpuKind KindOf(std::string_view hybrid) {
  if (hybrid == "Integrated") return GpuKind::kIntegrated;
  if (hybrid == "Discrete") return GpuKind::kDiscrete;
  return GpuKind::kUnknown;
}

std::vector<DisplayCard> Cards(const Reading& reading) {
  const FactSectionId id = FactSectionId::kDisplayDevices;
  std::vector<LabelId> labels;
  for (const std::string_view label : kCardLabels) {
    labels.push_back(LabelOf(reading, label));
  }
  const LabelId hybrid = LabelOf(reading, "Hybrid Graphics GPU");
  std::vector<DisplayCard> cards;
  std::unordered_map<std::string, size_t> card_of;  // by the values of kCardLabels
  std::string key;
  for (size_t i = 0; i < reading.Objects(id); ++i) {
    const ObjectView device = reading.Object(id, i);
    key.clear();
    for (const LabelId label : labels) {
      // Each value ends with a NUL, which no value holds: "a" "bc" is not "ab" "c".
      key.append(ValueOf(device, label));
      key.push_back('\0');
    }
    const auto [card, added] = card_of.try_emplace(key, cards.size());
    if (added) {
      cards.push_back({{}, KindOf(ValueOf(device, hybrid))});
    }
    cards[card->second].devices.push_back(Place(i));
  }
  return cards;
}

// ---------------------------------------------------------------------------
// Default sound devices

std::uint32_t FirstSaying(const Reading& reading, FactSectionId id, std::string_view label) {
  const LabelId yes_label = LabelOf(reading, label);
  if (yes_label == kNoLabel) return kNoDevice;
  for (size_t i = 0; i < reading.Objects(id); ++i) {
    if (ValueOf(reading.Object(id, i), yes_label) == "Yes") return Place(i);
  }
  return kNoDevice;
}

SoundDefaults DefaultSound(const Reading& reading) {
  const FactSectionId playback = FactSectionId::kSoundDevices;
  const FactSectionId capture = FactSectionId::kSoundCaptureDevices;
  return {FirstSaying(reading, playback, "Default Sound Playback"),
          FirstSaying(reading, playback, "Default Voice Playback"),
          FirstSaying(reading, capture, "Default Sound Capture"),
          FirstSaying(reading, capture, "Default Voice Capture")};
}

// ---------------------------------------------------------------------------
// Input devices

constexpr std::string_view kVendorProduct = "Vendor/Product ID";

std::string Lowered(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

bool HasId(std::string_view vendor_product) {
  return !vendor_product.empty() && vendor_product != "n/a";
}

// The ids of the USB tree, and those it lists with the class driver of a
// mouse or a keyboard on one of their devices, in lower case.
struct UsbIds {
  std::unordered_set<std::string> listed;
  std::unordered_set<std::string> mouse_or_keyboard;
};

UsbIds IdsOfUsbTree(const Reading& reading) {
  const FactSectionId id = FactSectionId::kUsbDevices;
  const LabelId vendor_product_label = LabelOf(reading, kVendorProduct);
  const LabelId service_label = LabelOf(reading, "Service");
  const LabelId matching_label = LabelOf(reading, "Matching Device ID");
  UsbIds ids;
  for (size_t i = 0; i < reading.Objects(id); ++i) {
    const ObjectView device = reading.Object(id, i);
    const std::string_view vendor_product = ValueOf(device, vendor_product_label);
    if (!HasId(vendor_product)) continue;
    std::string lower = Lowered(vendor_product);
    const std::string_view service = ValueOf(device, service_label);
    const std::string_view matching = ValueOf(device, matching_label);
    if (EqualsIgnoringCase(service, "mouhid") || EqualsIgnoringCase(service, "kbdhid") ||
        EqualsIgnoringCase(matching, "HID_DEVICE_SYSTEM_MOUSE") ||
        EqualsIgnoringCase(matching, "HID_DEVICE_SYSTEM_KEYBOARD")) {
      ids.mouse_or_keyboard.insert(lower);
    }
    ids.listed.insert(std::move(lower));
  }
  return ids;
}

// "0x11", "3": a number other than zero. DirectInput numbers the game
// controllers it sees; other devices have 0x0, the system's own "n/a".
bool IsNumberButZero(std::string_view value) {
  const bool hex = StartsIgnoringCase(value, "0x");
  const std::string_view digits = hex ? value.substr(2) : value;
  if (digits.empty()) return false;
  bool zero = true;
  for (const char c : digits) {
    const char lower = LowerAscii(c);
    const bool digit = IsDigit(c) || (hex && lower >= 'a' && lower <= 'f');
    if (!digit) return false;
    zero &= c == '0';
  }
  return !zero;
}

bool NameSaysMouseOrKeyboard(std::string_view name) {
  return HasWordStart(name, "mouse") || HasWordStart(name, "keyboard");
}

// A maker's name for a game controller: Windows' own names of a device's
// parts ("HID-compliant system controller") are not.
bool NameSaysGameController(std::string_view name) {
  if (StartsIgnoringCase(name, "HID-") || StartsIgnoringCase(name, "HID ")) return false;
  return HasWordStart(name, "controller") || HasWordStart(name, "gamepad") ||
         HasWordStart(name, "joystick");
}

struct InputEntry {
  std::string_view name;
  std::string_view controller_id;
};

// The first entry of the name most of a device's entries have (the first
// such name in report order where several are as frequent).
std::uint32_t MostNamed(const std::vector<std::uint32_t>& entries,
                        const std::vector<InputEntry>& all) {
  std::unordered_map<std::string_view, size_t> counts;
  size_t most = 0;
  for (const std::uint32_t entry : entries) most = std::max(most, ++counts[all[entry].name]);
  for (const std::uint32_t entry : entries) {
    if (counts[all[entry].name] == most) return entry;
  }
  return entries.front();
}

bool IsMouseOrKeyboard(const InputDevice& device, const std::vector<InputEntry>& entries,
                       std::string_view vendor_product, const UsbIds& usb) {
  if (!HasId(vendor_product)) return true;  // the system's own
  for (const std::uint32_t entry : device.entries) {
    if (IsNumberButZero(entries[entry].controller_id)) return false;
  }
  if (NameSaysGameController(entries[device.named].name)) return false;
  const std::string lower = Lowered(vendor_product);
  if (usb.mouse_or_keyboard.count(lower) > 0) return true;
  if (usb.listed.count(lower) > 0) return false;
  for (const std::uint32_t entry : device.entries) {
    if (NameSaysMouseOrKeyboard(entries[entry].name)) return true;
  }
  return false;
}

std::vector<InputDevice> Inputs(const Reading& reading) {
  const FactSectionId id = FactSectionId::kDirectInputDevices;
  const LabelId name_label = LabelOf(reading, "Device Name");
  const LabelId controller_label = LabelOf(reading, "Controller ID");
  const LabelId vendor_product_label = LabelOf(reading, kVendorProduct);
  std::vector<InputEntry> entries(reading.Objects(id));
  std::vector<InputDevice> devices;
  std::vector<std::string_view> ids;  // each device's
  std::unordered_map<std::string_view, size_t> device_of;
  for (size_t i = 0; i < entries.size(); ++i) {
    const ObjectView entry = reading.Object(id, i);
    // The line after the devices ("Poll w/ Interrupt: No") names none.
    const auto name = name_label == kNoLabel ? std::nullopt : entry.Find(name_label);
    if (!name) continue;
    entries[i] = {Trim(*name), ValueOf(entry, controller_label)};
    const std::string_view vendor_product = ValueOf(entry, vendor_product_label);
    size_t device = devices.size();
    if (HasId(vendor_product)) device = device_of.try_emplace(vendor_product, device).first->second;
    if (device == devices.size()) {
      devices.emplace_back();
      ids.push_back(vendor_product);
    }
    devices[device].entries.push_back(Place(i));
  }
  const UsbIds usb = IdsOfUsbTree(reading);
  for (size_t d = 0; d < devices.size(); ++d) {
    devices[d].named = MostNamed(devices[d].entries, entries);
    devices[d].mouse_or_keyboard = IsMouseOrKeyboard(devices[d], entries, ids[d], usb);
  }
  return devices;
}

}  // namespace

GroupedDevices GroupDevices(const Reading& reading) {
  return {Cards(reading), DefaultSound(reading), Inputs(reading)};
}

void DeriveDeviceGroups(ReadingWriter& writer) {
  writer.reading().devices = GroupDevices(writer.reading());
}

}  // namespace quelmora
