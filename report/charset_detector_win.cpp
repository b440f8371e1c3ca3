// The second opinion on a report's code page on Windows: the system's own
// detection, MLang's IMultiLanguage2::DetectInputCodepage. It takes the
// text whole, so the bytes are kept, up to a few hundred kilobytes, which
// is more than it needs to tell. (Wine's MLang does not detect: there the
// language's code page stands; docs/report-facts.md says so.)
#include <windows.h>

#include <mlang.h>

#include <string>

#include "report/code_page.h"
#include "report/owners_win.h"

namespace quelmora {

namespace {

constexpr size_t kKeptBytes = size_t{256} << 10;

// MinGW's uuid library has the class but not this interface.
constexpr IID kIidMultiLanguage2 = {
    0xDCCFC164, 0x2B38, 0x11D2, {0xB7, 0xEC, 0x00, 0xC0, 0x4F, 0x8F, 0x5D, 0x9A}};

bool IsCjk(UINT code_page) {
  return code_page == 932 || code_page == 936 || code_page == 949 || code_page == 950;
}

}  // namespace

struct CharsetDetector::State {
  std::string bytes;
};

CharsetDetector::CharsetDetector() : state_(std::make_unique<State>()) {}
CharsetDetector::~CharsetDetector() = default;

void CharsetDetector::Feed(std::string_view bytes) {
  const size_t room = kKeptBytes - state_->bytes.size();
  state_->bytes.append(bytes.substr(0, room));
}

std::uint32_t CharsetDetector::CjkCodePage() {
  if (state_->bytes.empty()) return 0;
  const ComApartment apartment;
  if (!apartment) return 0;
  IMultiLanguage2* raw = nullptr;
  if (FAILED(CoCreateInstance(CLSID_CMultiLanguage, nullptr, CLSCTX_INPROC_SERVER,
                              kIidMultiLanguage2, reinterpret_cast<void**>(&raw)))) {
    return 0;
  }
  const ComOwner<IMultiLanguage2> language(raw);
  DetectEncodingInfo found[8] = {};
  INT count = 8;
  INT size = static_cast<INT>(state_->bytes.size());
  const HRESULT detected = language.get()->DetectInputCodepage(
      MLDETECTCP_8BIT, 0, state_->bytes.data(), &size, found, &count);
  if (detected != S_OK || count < 1) return 0;
  // The most confident first.
  const DetectEncodingInfo* best = &found[0];
  for (INT i = 1; i < count && i < 8; ++i) {
    if (found[i].nConfidence > best->nConfidence) best = &found[i];
  }
  return IsCjk(best->nCodePage) ? best->nCodePage : 0;
}

}  // namespace quelmora
