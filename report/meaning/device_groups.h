// Which of a report's devices are one, and what some of them are, decided
// once when the report has ended (report/model/device_groups.h):
// - a card: the display devices alike in "Card name", "Manufacturer",
//   "Vendor ID", "Device ID", "SubSys ID" and "Driver Version" (a card is
//   listed once per monitor it drives; two cards of one model with one
//   driver are alike in every label but the monitor's, and read as one);
//   integrated or discrete by its "Hybrid Graphics GPU";
// - the default devices: the first sound device with "Default Sound
//   Playback: Yes", and so on for the voice and the capture defaults;
// - an input device: the DirectInput devices of one "Vendor/Product ID";
//   those without one are the system's own mouse and keyboard, each its
//   own. A device is a mouse or a keyboard when the report's USB tree lists
//   its id with the class driver of a mouse or a keyboard ("Service:
//   mouhid" or "kbdhid", or a "Matching Device ID" of
//   HID_DEVICE_SYSTEM_MOUSE or _KEYBOARD), or, for one the tree does not
//   list at all, when one of its names has a word starting with "mouse" or
//   "keyboard". Neither holds for a device DirectInput numbers as a game
//   controller (a "Controller ID" other than 0x0), or one whose maker's
//   name says it is one (a word starting with "controller", "gamepad" or
//   "joystick", in a name that is not Windows' own "HID-compliant ...").
#pragma once

#include "report/model/reading_writer.h"

namespace quelmora {

GroupedDevices GroupDevices(const Reading& reading);

// The same, kept in the reading (Reading::devices).
void DeriveDeviceGroups(ReadingWriter& writer);

}  // namespace quelmora
