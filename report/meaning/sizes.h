// A size as a report writes it ("205.9 GB", "512.0 MB"), as a number of
// gigabytes that a script can compare.
#pragma once

#include <string>
#include <string_view>

namespace quelmora {

// The number of GB as decimal text ("205.9"), or empty when the value is
// not a number of at most 15 digits and a unit of MB, GB or TB.
std::string GigabytesOf(std::string_view value);

}  // namespace quelmora
