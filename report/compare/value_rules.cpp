#include "report/compare/value_rules.h"

#include <cstdint>

#include "report/base/text.h"

namespace quelmora {

namespace {

// The bytes of the white space character at `at` of `text`, 0 where there
// is none.
size_t SpaceAt(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) {
    return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
  };
  switch (byte(0)) {
    case ' ':
    case '\t':
    case '\n':
    case '\r':
    case '\v':
    case '\f':
      return 1;
    case 0xC2:
      return byte(1) == 0xA0 ? 2 : 0;  // U+00A0
    case 0xE1:
      return byte(1) == 0x9A && byte(2) == 0x80 ? 3 : 0;  // U+1680
    case 0xE2:
      if (byte(1) == 0x80) {
        const unsigned third = byte(2);
        // U+2000 to U+200A, U+2028, U+2029, U+202F
        return (third >= 0x80 && third <= 0x8A) || third == 0xA8 || third == 0xA9 || third == 0xAF
                   ? 3
                   : 0;
      }
      return byte(1) == 0x81 && byte(2) == 0x9F ? 3 : 0;  // U+205F
    case 0xE3:
      return byte(1) == 0x80 && byte(2) == 0x80 ? 3 : 0;  // U+3000
    default:
      return 0;
  }
}

// A time of day in a value: where it starts and ends (its "AM" or "PM"
// included), and its seconds since midnight.
struct TimeOfDay {
  size_t begin = 0;
  size_t end = 0;
  std::int32_t seconds = -1;
};

// The first "H:MM:SS" or "HH:MM:SS" of `value`, with a following " AM" or
// " PM"; none (seconds -1) where there is none.
TimeOfDay FirstTime(std::string_view value) {
  for (size_t at = 0; at + 7 <= value.size(); ++at) {
    if (!IsDigit(value[at]) || (at > 0 && IsDigit(value[at - 1]))) continue;
    const size_t hour_digits = at + 1 < value.size() && IsDigit(value[at + 1]) ? 2 : 1;
    const size_t colon = at + hour_digits;
    if (colon + 6 > value.size() || value[colon] != ':' || !IsDigit(value[colon + 1]) ||
        !IsDigit(value[colon + 2]) || value[colon + 3] != ':' || !IsDigit(value[colon + 4]) ||
        !IsDigit(value[colon + 5]) || (colon + 6 < value.size() && IsDigit(value[colon + 6]))) {
      continue;
    }
    auto number = [&](size_t from, size_t digits) {
      std::int32_t n = 0;
      for (size_t i = 0; i < digits; ++i) n = n * 10 + (value[from + i] - '0');
      return n;
    };
    std::int32_t hour = number(at, hour_digits);
    TimeOfDay time{at, colon + 6, -1};
    const std::string_view after = value.substr(time.end);
    if (after.size() >= 3 && after[0] == ' ' && (after[1] == 'A' || after[1] == 'P') &&
        after[2] == 'M') {
      if (hour < 1 || hour > 12) return {};
      hour = hour % 12 + (after[1] == 'P' ? 12 : 0);
      time.end += 3;
    }
    if (hour > 23) return {};
    time.seconds = hour * 3600 + number(colon + 1, 2) * 60 + number(colon + 4, 2);
    return time;
  }
  return {};
}

}  // namespace

std::string SqueezedSpace(std::string_view value) {
  std::string squeezed;
  squeezed.reserve(value.size());
  bool space = false;
  for (size_t at = 0; at < value.size();) {
    if (const size_t size = SpaceAt(value, at); size > 0) {
      space = true;
      at += size;
      continue;
    }
    if (space && !squeezed.empty()) squeezed += ' ';
    space = false;
    squeezed += value[at++];
  }
  return squeezed;
}

bool SameButForSpace(std::string_view a, std::string_view b) {
  return a == b || SqueezedSpace(a) == SqueezedSpace(b);
}

int OneHourShift(std::string_view old_value, std::string_view new_value) {
  const TimeOfDay old_time = FirstTime(old_value);
  const TimeOfDay new_time = FirstTime(new_value);
  if (old_time.seconds < 0 || new_time.seconds < 0) return 0;
  // All else alike: the date before the time, and what follows it.
  if (old_value.substr(0, old_time.begin) != new_value.substr(0, new_time.begin) ||
      old_value.substr(old_time.end) != new_value.substr(new_time.end)) {
    return 0;
  }
  const std::int32_t moved = new_time.seconds - old_time.seconds;
  return moved == 3600 ? 1 : moved == -3600 ? -1 : 0;
}

}  // namespace quelmora
