// The values a desk filters on, read as numbers from a report's text
// (report/model/derived.h keeps them; docs/report-facts.md states the
// rules): sizes in MB, PCI ids, a driver's version, the DirectX version.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quelmora {

// "3326MB RAM", "6052 MB": the number of MB, at most 15 digits, before
// "MB" (after one space or none), then the end or a space and more words.
std::optional<std::uint64_t> MegabytesOf(std::string_view value);

// "0x10DE": "0x" and one to eight hexadecimal digits, the whole value.
std::optional<std::uint32_t> PciIdOf(std::string_view value);

// "8.17.0010.1129 (English)": the version before the brackets, when it is
// digits and dots that start and end with a digit ("8.17.0010.1129");
// empty otherwise ("Unknown", "n/a", " ()").
std::string_view DriverVersionOf(std::string_view value);

// "DirectX 12", "DirectX 9.0c": the number of one to three digits after
// "DirectX " (12, 9), ended by anything but a digit.
std::optional<std::uint32_t> DirectXVersionOf(std::string_view version);

}  // namespace quelmora
