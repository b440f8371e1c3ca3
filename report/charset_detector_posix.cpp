// The second opinion on a report's code page where there is no Windows:
// Debian's libuchardet, the detector that Mozilla's browsers grew.
#include <uchardet/uchardet.h>

#include <string_view>

#include "report/code_page.h"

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

struct CharsetDetector::State {
  State() : detector(uchardet_new()) {}
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() {
    if (detector) uchardet_delete(detector);
  }
  uchardet_t detector;
};

CharsetDetector::CharsetDetector() : state_(std::make_unique<State>()) {}
CharsetDetector::~CharsetDetector() = default;

void CharsetDetector::Feed(std::string_view bytes) {
  if (state_->detector) uchardet_handle_data(state_->detector, bytes.data(), bytes.size());
}

std::uint32_t CharsetDetector::CjkCodePage() {
  if (!state_->detector) return 0;
  uchardet_data_end(state_->detector);
  const char* charset = uchardet_get_charset(state_->detector);
  if (!charset) return 0;
  for (const CjkCharset& cjk : kCjkCharsets) {
    if (cjk.name == charset) return cjk.code_page;
  }
  return 0;
}

}  // namespace quelmora
