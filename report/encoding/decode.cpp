#include "report/encoding/decode.h"

#include <cstdint>

namespace quelmora {

namespace {

std::uint8_t ByteAt(std::string_view bytes, size_t i) {
  return static_cast<std::uint8_t>(bytes[i]);
}

bool StartsWithBytes(std::string_view bytes, std::initializer_list<std::uint8_t> mark) {
  if (bytes.size() < mark.size()) return false;
  size_t i = 0;
  for (std::uint8_t b : mark) {
    if (ByteAt(bytes, i++) != b) return false;
  }
  return true;
}

}  // namespace

Encoding EncodingOfMark(std::string_view bytes) {
  // None of the three marks is a prefix of another.
  if (StartsWithBytes(bytes, {0xEF, 0xBB, 0xBF})) return Encoding::kUtf8;
  if (StartsWithBytes(bytes, {0xFF, 0xFE})) return Encoding::kUtf16Le;
  if (StartsWithBytes(bytes, {0xFE, 0xFF})) return Encoding::kUtf16Be;
  return Encoding::kAnsi;
}

size_t MarkBytes(Encoding encoding) {
  switch (encoding) {
    case Encoding::kUtf8:
      return 3;
    case Encoding::kUtf16Le:
    case Encoding::kUtf16Be:
      return 2;
    case Encoding::kAnsi:
      break;
  }
  return 0;
}

void AppendUnitsOfUtf16(std::string_view bytes, bool big_endian, std::u16string& out) {
  const size_t start = out.size();
  out.resize(start + bytes.size() / 2);
  for (size_t k = 0; start + k < out.size(); ++k) {
    const std::uint8_t first = ByteAt(bytes, 2 * k);
    const std::uint8_t second = ByteAt(bytes, 2 * k + 1);
    out[start + k] = big_endian ? static_cast<char16_t>((first << 8) | second)
                                : static_cast<char16_t>((second << 8) | first);
  }
}

}  // namespace quelmora
