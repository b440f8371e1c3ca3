#include "report/encoding/decode.h"

#include <cstdint>
#include <string>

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

size_t MarkBytes(const TextEncoding& encoding) {
  return encoding.reason == CodePageReason::kByteOrderMark ? MarkBytes(encoding.encoding) : 0;
}

Encoding EncodingOfUnmarkedUtf16(std::string_view first_bytes) {
  // The text's first character is ASCII too (a line of dashes, a line
  // end): its first or second byte is NUL, which no text in a code page
  // has, and a program or a picture that holds the title does not start
  // so.
  if (first_bytes.size() < 2 || (first_bytes[0] != '\0' && first_bytes[1] != '\0')) {
    return Encoding::kAnsi;
  }
  // "System Information" in UTF-16 little-endian, but for the NUL after
  // its last character: big-endian text holds it one byte further on. It
  // starts at a unit's first byte: at an even place in little-endian
  // text, at an odd one in big-endian.
  constexpr std::string_view kTitle = "System Information";
  std::string title;
  for (const char c : kTitle) title.append({c, '\0'});
  title.pop_back();
  const size_t at = first_bytes.find(title);
  if (at == std::string_view::npos) return Encoding::kAnsi;
  const Encoding encoding = at % 2 == 0 ? Encoding::kUtf16Le : Encoding::kUtf16Be;
  const char nul = encoding == Encoding::kUtf16Le ? first_bytes[1] : first_bytes[0];
  return nul == '\0' ? encoding : Encoding::kAnsi;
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
