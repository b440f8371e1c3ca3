// A single-byte code page as a table: the character of each byte, as
// UTF-8. Decoding is then a lookup, one byte at a time, as Windows decodes
// such a code page, and a run of ASCII bytes (where the code page keeps
// ASCII as it is) is copied whole.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quelmora {

class ByteTable {
 public:
  // From the UTF-16 unit that each byte decodes to.
  explicit ByteTable(const std::array<char16_t, 256>& units);

  // The bytes' characters, appended to `out`.
  void Decode(std::string_view bytes, std::string& out) const;

 private:
  std::array<std::array<char, 3>, 256> utf8_{};
  std::array<std::uint8_t, 256> sizes_{};
  bool keeps_ascii_ = true;
};

}  // namespace quelmora
