// When two values of a label are no change a desk acts on: equal but for
// their white space, or a driver's date and time that a daylight-saving
// change moved by one hour.
#pragma once

#include <string>
#include <string_view>

namespace quelmora {

// `value` with its white space made plain: each run of spaces, tabs, line
// breaks, no-break spaces and the other spaces of Unicode (U+1680,
// U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F, U+3000) one space,
// none at either end.
std::string SqueezedSpace(std::string_view value);

// Whether two values are equal but for their white space.
bool SameButForSpace(std::string_view a, std::string_view b);

// How far a driver's time moved from `old_value` to `new_value`, where the
// two are alike but for the time of day written in them ("1:00:00 AM",
// "01:00:00"): +1 for one hour later, -1 for one hour earlier, 0 for any
// other difference (another date, size or version, another shift).
int OneHourShift(std::string_view old_value, std::string_view new_value);

}  // namespace quelmora
