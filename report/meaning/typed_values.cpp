#include "report/meaning/typed_values.h"

#include "report/base/text.h"

namespace quelmora {

namespace {

constexpr int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The decimal number at the start of `text`, of at most `most` digits, and
// where it ends; nothing when it has none or more.
std::optional<std::uint64_t> LeadingNumber(std::string_view text, size_t most, size_t& end) {
  std::uint64_t number = 0;
  end = 0;
  while (end < text.size() && IsDigit(text[end])) {
    if (end == most) return std::nullopt;
    number = number * 10 + static_cast<std::uint64_t>(text[end] - '0');
    ++end;
  }
  if (end == 0) return std::nullopt;
  return number;
}

}  // namespace

std::optional<std::uint64_t> MegabytesOf(std::string_view value) {
  const std::string_view text = Trim(value);
  size_t at = 0;
  const std::optional<std::uint64_t> number = LeadingNumber(text, 15, at);
  if (!number) return std::nullopt;
  if (at < text.size() && text[at] == ' ') ++at;
  if (!StartsWith(text.substr(at), "MB")) return std::nullopt;
  at += 2;
  if (at < text.size() && text[at] != ' ') return std::nullopt;
  return number;
}

std::optional<std::uint32_t> PciIdOf(std::string_view value) {
  const std::string_view text = Trim(value);
  if (text.size() < 3 || text.size() > 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
    return std::nullopt;
  }
  std::uint32_t id = 0;
  for (const char c : text.substr(2)) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    id = id << 4 | static_cast<std::uint32_t>(digit);
  }
  return id;
}

std::string_view DriverVersionOf(std::string_view value) {
  std::string_view text = Trim(value);
  if (!text.empty() && text.back() == ')') {
    const size_t open = text.rfind('(');
    if (open == std::string_view::npos) return {};
    text = Trim(text.substr(0, open));
  }
  if (text.empty() || !IsDigit(text.front()) || !IsDigit(text.back())) return {};
  for (const char c : text) {
    if (!IsDigit(c) && c != '.') return {};
  }
  return text;
}

std::optional<std::uint32_t> DirectXVersionOf(std::string_view version) {
  constexpr std::string_view kPrefix = "DirectX ";
  if (!StartsWith(version, kPrefix)) return std::nullopt;
  size_t end = 0;
  const std::optional<std::uint64_t> number = LeadingNumber(version.substr(kPrefix.size()), 3, end);
  if (!number) return std::nullopt;
  return static_cast<std::uint32_t>(*number);
}

}  // namespace quelmora
