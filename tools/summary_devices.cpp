#include "tools/summary_devices.h"

#include <string_view>
#include <unordered_map>
#include <utility>

#include "report/base/text.h"
#include "tools/summary_text.h"

namespace quelmora {

namespace {

// Names counted in the order they first came: "A ×2, B".
class AlikeCounted {
 public:
  void Add(std::string name) {
    const auto [at, added] = place_.try_emplace(name, counts_.size());
    if (added) counts_.emplace_back(std::move(name), 0);
    ++counts_[at->second].second;
    ++total_;
  }
  std::string Listed() const {
    std::string listed;
    for (const auto& [name, count] : counts_) {
      listed.append(listed.empty() ? "" : ", ").append(name).append(Times(count));
    }
    return listed;
  }
  size_t size() const { return counts_.size(); }
  size_t total() const { return total_; }

 private:
  std::unordered_map<std::string, size_t> place_;
  std::vector<std::pair<std::string, size_t>> counts_;
  size_t total_ = 0;
};

// A value the report gives, but not its words for none.
std::string_view Given(std::string_view value) {
  if (value == "n/a" || value == "Unknown" || value == "unknown") return {};
  return value;
}

// The date of "Driver Date/Size: 20.11.2024 7:00:00, 1790616 bytes".
std::string_view DateOf(std::string_view date_and_size) {
  const size_t comma = date_and_size.rfind(", ");
  if (comma == std::string_view::npos) return date_and_size;
  return Trim(date_and_size.substr(0, comma));
}

// ---------------------------------------------------------------------------
// Cards

// "MSI3DB5 2560 x 1440 (32 bit) (144Hz)": the monitor by its id (or model,
// or name, the first the report gives), and its mode.
std::string MonitorOf(const ObjectView& entry) {
  std::string_view monitor = Given(entry.ValueOf("Monitor Id"));
  if (monitor.empty()) monitor = Given(entry.ValueOf("Monitor Model"));
  if (monitor.empty()) monitor = Given(entry.ValueOf("Monitor Name"));
  return Join({OneLine(monitor), OneLine(Given(entry.ValueOf("Current Mode")))}, " ");
}

std::string MonitorsOf(const Reading& reading, const DisplayCard& card) {
  AlikeCounted monitors;
  for (const std::uint32_t i : card.devices) {
    std::string monitor = MonitorOf(reading.Object(FactSectionId::kDisplayDevices, i));
    if (!monitor.empty()) monitors.Add(std::move(monitor));
  }
  if (monitors.total() == 0) {
    // Said only where the report speaks of a mode ("Current Mode: Unknown").
    const bool told = !reading.Object(FactSectionId::kDisplayDevices, card.devices.front())
                           .ValueOf("Current Mode")
                           .empty();
    return told ? "no monitor" : "";
  }
  return (monitors.total() == 1 ? "monitor " : "monitors ") + monitors.Listed();
}

std::string_view KindWord(GpuKind kind) {
  switch (kind) {
    case GpuKind::kIntegrated:
      return "integrated";
    case GpuKind::kDiscrete:
      return "discrete";
    case GpuKind::kUnknown:
      break;
  }
  return {};
}

std::string CardLine(const Reading& reading, const DisplayCard& card) {
  const FactSectionId displays = FactSectionId::kDisplayDevices;
  const size_t first = card.devices.front();
  const ObjectView entry = reading.Object(displays, first);
  std::string name = OneLine(entry.ValueOf("Card name"));
  if (name.empty()) name = "display device " + std::to_string(first + 1);
  const std::string_view memory = Given(entry.ValueOf("Dedicated Memory"));
  const std::string kind = Join(
      {std::string(KindWord(card.kind)), memory.empty() ? "" : OneLine(memory) + " memory"}, ", ");
  // The date a script can sort where the report settles it, else as
  // written.
  std::string date = IsoDate(reading.Facts(displays).driver_dates[first]);
  if (date.empty()) date = OneLine(DateOf(entry.ValueOf("Driver Date/Size")));
  const std::string driver =
      Join({Prefixed("driver ", entry.ValueOf("Driver Version")), date}, ", ");
  // What the card's driver can do: its model, and the highest of its
  // feature levels, written first.
  const std::string_view levels = entry.ValueOf("Feature Levels");
  const std::string can =
      Join({OneLine(entry.ValueOf("Driver Model")),
            Prefixed("feature levels up to ", levels.substr(0, levels.find(',')))},
           ", ");
  return Join({name, kind, driver, MonitorsOf(reading, card), can}, "; ");
}

// ---------------------------------------------------------------------------
// Sound

struct DefaultsSection {
  FactSectionId id;
  std::string_view default_label;  // "Default Sound Playback"
  std::uint32_t default_device;
  std::uint32_t voice_default;
  std::string_view one;      // "sound device"
  std::string_view several;  // "sound devices"
};

// Whether the section's devices say which is the default at all (every
// real report's do; a hand-made or a very old one may not).
bool NamesDefaults(const Reading& reading, const DefaultsSection& section) {
  for (size_t i = 0; i < reading.Objects(section.id); ++i) {
    if (reading.Object(section.id, i).Find(section.default_label)) return true;
  }
  return false;
}

std::string DeviceAndDriver(const ObjectView& device, std::string_view between) {
  return Join({OneLine(device.ValueOf("Description")),
               Prefixed("driver ", device.ValueOf("Driver Version"))},
              between);
}

std::string DefaultsLine(const Reading& reading, const DefaultsSection& section) {
  const size_t count = reading.Objects(section.id);
  if (count == 0) return {};
  std::string line;
  size_t named = 0;
  // Where the report names no default, the device it lists first.
  const std::uint32_t shown = NamesDefaults(reading, section) ? section.default_device : 0;
  if (shown != kNoDevice) {
    line = DeviceAndDriver(reading.Object(section.id, shown), "; ");
    ++named;
  }
  if (section.voice_default != kNoDevice && section.voice_default != shown) {
    line.append(line.empty() ? "" : "; ")
        .append("voice ")
        .append(DeviceAndDriver(reading.Object(section.id, section.voice_default), ", "));
    ++named;
  }
  if (named == 0) return Counted(count, section.one, section.several) + ", none the default";
  const size_t more = count - named;
  if (more > 0) {
    line.append("; and ").append(std::to_string(more)).append(" more ");
    line.append(more == 1 ? section.one : section.several);
  }
  return line;
}

}  // namespace

std::vector<std::string> CardLines(const Reading& reading) {
  std::vector<std::string> lines;
  if (reading.Found(FactSectionId::kDisplayDevices) && reading.devices.cards.empty()) {
    lines.emplace_back("none: the report's \"Display Devices\" lists no device");
  }
  for (const DisplayCard& card : reading.devices.cards) lines.push_back(CardLine(reading, card));
  return lines;
}

std::string SoundLine(const Reading& reading) {
  const SoundDefaults& defaults = reading.devices.sound;
  return DefaultsLine(reading,
                      {FactSectionId::kSoundDevices, "Default Sound Playback", defaults.playback,
                       defaults.voice_playback, "sound device", "sound devices"});
}

std::string CaptureLine(const Reading& reading) {
  const SoundDefaults& defaults = reading.devices.sound;
  return DefaultsLine(
      reading, {FactSectionId::kSoundCaptureDevices, "Default Sound Capture", defaults.capture,
                defaults.voice_capture, "capture device", "capture devices"});
}

std::string ControllersLine(const Reading& reading) {
  const FactSectionId id = FactSectionId::kDirectInputDevices;
  AlikeCounted controllers;
  for (const InputDevice& device : reading.devices.inputs) {
    if (device.mouse_or_keyboard) continue;
    const ObjectView entry = reading.Object(id, device.named);
    std::string name = OneLine(entry.ValueOf("Device Name"));
    if (name.empty()) name = OneLine(entry.ValueOf("Vendor/Product ID"));
    controllers.Add(std::move(name));
  }
  return controllers.Listed();
}

}  // namespace quelmora
