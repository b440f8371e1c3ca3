#include "report/encoding/byte_table.h"

#include <algorithm>

#include "report/text_scan/text_scan.h"

namespace quelmora {

ByteTable::ByteTable(const std::array<char16_t, 256>& units) {
  for (size_t b = 0; b < 256; ++b) {
    // One unit is at most three bytes of UTF-8 (a surrogate, which no code
    // page maps a byte to, kept as the reading keeps one).
    const char16_t c = units[b];
    std::array<char, 3>& to = utf8_[b];
    if (c < 0x80) {
      to[0] = static_cast<char>(c);
      sizes_[b] = 1;
    } else if (c < 0x800) {
      to[0] = static_cast<char>(0xC0 | (c >> 6));
      to[1] = static_cast<char>(0x80 | (c & 0x3F));
      sizes_[b] = 2;
    } else {
      to[0] = static_cast<char>(0xE0 | (c >> 12));
      to[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      to[2] = static_cast<char>(0x80 | (c & 0x3F));
      sizes_[b] = 3;
    }
    if (b < 0x80 && c != b) keeps_ascii_ = false;
  }
}

void ByteTable::Decode(std::string_view bytes, std::string& out) const {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  // A piece at a time through a buffer of room for its every byte's three:
  // one copy into `out` for each, and no byte of `out` filled afresh.
  constexpr size_t kPiece = 1024;
  char buffer[3 * kPiece];
  for (size_t start = 0; start < n;) {
    const size_t end = std::min(n, start + kPiece);
    char* to = buffer;
    for (size_t i = start; i < end;) {
      if (keeps_ascii_) {
        const size_t run = TextScan::CopyAscii(in + i, end - i, to);
        to += run;
        i += run;
        if (i == end) break;
      }
      const std::array<char, 3>& character = utf8_[in[i]];
      to[0] = character[0];
      to[1] = character[1];
      to[2] = character[2];
      to += sizes_[in[i]];
      ++i;
    }
    out.append(buffer, static_cast<size_t>(to - buffer));
    start = end;
  }
}

}  // namespace quelmora
