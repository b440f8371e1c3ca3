// The ANSI code page of builds that do not run on Windows: Windows-1252.
#include "report/encoding/byte_table.h"
#include "report/encoding/decode.h"

namespace quelmora {

namespace {

// 0x80 to 0x9F. The five bytes Windows-1252 leaves unassigned (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 control of the same value, as Windows'
// own conversion does. Every other byte is its own code point.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

const ByteTable& Windows1252() {
  static const ByteTable table([] {
    std::array<char16_t, 256> units{};
    for (unsigned b = 0; b < 256; ++b) {
      units[b] = (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : static_cast<char16_t>(b);
    }
    return units;
  }());
  return table;
}

}  // namespace

void DecodeAnsi(std::string_view bytes, std::string& out) {
  Windows1252().Decode(bytes, out);
}

}  // namespace quelmora
