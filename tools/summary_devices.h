// The summary's lines of a report's devices, from the reading's groups of
// them (report/model/device_groups.h): a line per card, a line for the
// default sound and one for the default capture device, the controllers.
#pragma once

#include <string>
#include <vector>

#include "report/model/reading.h"

namespace quelmora {

// "NVIDIA GeForce RTX 4080; discrete, 16050 MB memory; driver
// 32.0.15.6109, 2024-09-05; monitors MSI3DB5 2560 x 1440 (32 bit) (144Hz),
// SAM0C7A 1080 x 1920 (32 bit) (60Hz); WDDM 3.1, feature levels up to
// 12_2": one per card, each part left out where the report does not give
// it; alike monitors counted ("×2"). One line that says so for a "Display
// Devices" section that lists no device; none without the section.
std::vector<std::string> CardLines(const Reading& reading);

// "Speakers (Realtek(R) Audio); driver 6.0.9721.1 (English); voice
// Headset (USB), driver 10.0.1; and 11 more sound devices": the default
// device, the voice default where it is another, how many others. Empty
// for a section without devices.
std::string SoundLine(const Reading& reading);
// The same for "Sound Capture Devices".
std::string CaptureLine(const Reading& reading);

// "Controller (XBOX 360 For Windows), AURA LED Controller ×2": the
// DirectInput devices but mice and keyboards, one per device, by name,
// those of one name counted.
std::string ControllersLine(const Reading& reading);

}  // namespace quelmora
