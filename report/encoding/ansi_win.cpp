// The ANSI code page on Windows: the system's own conversion decides what
// every byte, valid or not, becomes.
#include <windows.h>

#include <climits>
#include <stdexcept>

#include "report/encoding/decode.h"

namespace quelmora {

void DecodeAnsi(std::string_view bytes, std::u16string& out) {
  out.clear();
  if (bytes.empty()) return;
  if (bytes.size() > INT_MAX) throw std::length_error("report too large");
  const int size = static_cast<int>(bytes.size());
  const int needed = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
  if (needed <= 0) throw std::runtime_error("MultiByteToWideChar failed");
  out.resize(static_cast<size_t>(needed));
  const int written = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size,
                                          reinterpret_cast<wchar_t*>(out.data()), needed);
  if (written <= 0) throw std::runtime_error("MultiByteToWideChar failed");
  out.resize(static_cast<size_t>(written));
}

}  // namespace quelmora
