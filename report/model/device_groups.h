// What the reading makes of a report's devices when the report has ended
// (report/meaning/device_groups.h, docs/report-facts.md "Cards, default
// devices and controllers"): which display devices are one card, which
// sound devices are the defaults, which DirectInput devices are one device
// and whether it is a mouse or a keyboard. Devices are named by their
// places in their sections.
#pragma once

#include <cstdint>
#include <vector>

namespace quelmora {

inline constexpr std::uint32_t kNoDevice = UINT32_MAX;

// What "Hybrid Graphics GPU" says of a card, where it says it.
enum class GpuKind : std::uint8_t { kUnknown, kIntegrated, kDiscrete };

// A graphics card: "Display Devices" lists a card once per monitor it
// drives, each entry alike but for the monitor's labels. Its entries in
// report order; the first names it.
struct DisplayCard {
  std::vector<std::uint32_t> devices;
  GpuKind kind = GpuKind::kUnknown;
};

// The devices that say "Yes" to being a default, the first of each, or
// kNoDevice: places in "Sound Devices" and in "Sound Capture Devices".
struct SoundDefaults {
  std::uint32_t playback = kNoDevice;        // "Default Sound Playback"
  std::uint32_t voice_playback = kNoDevice;  // "Default Voice Playback"
  std::uint32_t capture = kNoDevice;         // "Default Sound Capture"
  std::uint32_t voice_capture = kNoDevice;   // "Default Voice Capture"
};

// A device of "DirectInput Devices": the section lists a device once per
// part of it that DirectInput sees (a mouse four times, with a fifth
// "HID-compliant consumer control device"), all with its "Vendor/Product
// ID". Its entries in report order, the entry whose name it goes by (the
// name most of them have), and whether it is a mouse or a keyboard.
struct InputDevice {
  std::vector<std::uint32_t> entries;
  std::uint32_t named = 0;
  bool mouse_or_keyboard = false;
};

struct GroupedDevices {
  std::vector<DisplayCard> cards;  // in the order of their first entries
  SoundDefaults sound;
  std::vector<InputDevice> inputs;  // in the order of their first entries
};

}  // namespace quelmora
