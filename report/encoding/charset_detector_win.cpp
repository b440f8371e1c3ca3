// The second opinion on a report's code page on Windows: the system's own
// detection, MLang's IMultiLanguage2::DetectInputCodepage. (Wine's MLang
// does not detect: there the language's code page stands;
// docs/report-facts.md says so.)
#include <windows.h>

#include <mlang.h>

#include <string>

#include "report/encoding/code_page.h"
#include "report/base/owners_win.h"

namespace quelmora {

namespace {

// MinGW's uuid library has the class but not this interface.
constexpr IID kIidMultiLanguage2 = {
    0xDCCFC164, 0x2B38, 0x11D2, {0xB7, 0xEC, 0x00, 0xC0, 0x4F, 0x8F, 0x5D, 0x9A}};

bool IsCjk(UINT code_page) {
  return code_page == 932 || code_page == 936 || code_page == 949 || code_page == 950;
}

}  // namespace

std::uint32_t DetectCjkCodePage(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const ComApartment apartment;
  if (!apartment) return 0;
  IMultiLanguage2* raw = nullptr;
  if (FAILED(CoCreateInstance(CLSID_CMultiLanguage, nullptr, CLSCTX_INPROC_SERVER,
                              kIidMultiLanguage2, reinterpret_cast<void**>(&raw)))) {
    return 0;
  }
  const ComOwner<IMultiLanguage2> language(raw);
  // The call may write to the text it is given: a copy of its own.
  std::string text(bytes);
  DetectEncodingInfo found[8] = {};
  INT count = 8;
  INT size = static_cast<INT>(text.size());
  const HRESULT detected =
      language.get()->DetectInputCodepage(MLDETECTCP_8BIT, 0, text.data(), &size, found, &count);
  if (detected != S_OK || count < 1) return 0;
  // The most confident first.
  const DetectEncodingInfo* best = &found[0];
  for (INT i = 1; i < count && i < 8; ++i) {
    if (found[i].nConfidence > best->nConfidence) best = &found[i];
  }
  return IsCjk(best->nCodePage) ? best->nCodePage : 0;
}

}  // namespace quelmora
