// The ANSI code page on Windows: the system's own conversion decides what
// every byte, valid or not, becomes. A single-byte one is decoded by a
// table of what the system makes of each byte.
#include <windows.h>

#include <array>
#include <climits>
#include <memory>
#include <stdexcept>

#include "report/encoding/byte_table.h"
#include "report/encoding/decode.h"
#include "report/encoding/text_convert.h"

namespace quelmora {

namespace {

// The table of the system's code page when it is single-byte, else null;
// made once, read only after.
const ByteTable* SingleByteSystemTable() {
  static const std::unique_ptr<const ByteTable> table = []() -> std::unique_ptr<const ByteTable> {
    CPINFO info{};
    if (!GetCPInfo(CP_ACP, &info) || info.MaxCharSize != 1) return nullptr;
    std::array<char16_t, 256> units{};
    for (unsigned b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      wchar_t unit = 0;
      if (MultiByteToWideChar(CP_ACP, 0, &byte, 1, &unit, 1) != 1) {
        throw std::runtime_error("MultiByteToWideChar failed");
      }
      units[b] = static_cast<char16_t>(unit);
    }
    return std::make_unique<const ByteTable>(units);
  }();
  return table.get();
}

}  // namespace

void DecodeAnsi(std::string_view bytes, std::string& out) {
  if (bytes.empty()) return;
  if (const ByteTable* table = SingleByteSystemTable()) return table->Decode(bytes, out);
  if (bytes.size() > INT_MAX) throw std::length_error("report too large");
  const int size = static_cast<int>(bytes.size());
  const int needed = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
  if (needed <= 0) throw std::runtime_error("MultiByteToWideChar failed");
  std::u16string units(static_cast<size_t>(needed), u'\0');
  const int written = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size,
                                          reinterpret_cast<wchar_t*>(units.data()), needed);
  if (written <= 0) throw std::runtime_error("MultiByteToWideChar failed");
  units.resize(static_cast<size_t>(written));
  AppendWtf8(units, out);
}

}  // namespace quelmora
