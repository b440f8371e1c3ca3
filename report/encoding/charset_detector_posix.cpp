// The second opinion on a report's code page where there is no Windows:
// Debian's libuchardet, the detector that Mozilla's browsers grew.
#include <uchardet/uchardet.h>

#include <string_view>

#include "report/encoding/code_page.h"

namespace quelmora {

namespace {

struct CjkCharset {
  std::string_view name;  // as libuchardet names it
  std::uint32_t code_page;
};

// The encodings of the four double-byte code pages, and their supersets
// that are the same for the text a report holds.
constexpr CjkCharset kCjkCharsets[] = {
    {"SHIFT_JIS", 932}, {"GB18030", 936}, {"GB2312", 936}, {"GBK", 936},
    {"EUC-KR", 949},    {"UHC", 949},     {"BIG5", 950},
};

}  // namespace

std::uint32_t DetectCjkCodePage(std::string_view bytes) {
  const uchardet_t detector = uchardet_new();
  if (!detector) return 0;
  std::uint32_t found = 0;
  if (uchardet_handle_data(detector, bytes.data(), bytes.size()) == 0) {
    uchardet_data_end(detector);
    if (const char* charset = uchardet_get_charset(detector)) {
      for (const CjkCharset& cjk : kCjkCharsets) {
        if (cjk.name == charset) found = cjk.code_page;
      }
    }
  }
  uchardet_delete(detector);
  return found;
}

}  // namespace quelmora
