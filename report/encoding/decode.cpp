#include "report/encoding/decode.h"

#include <cstdint>

#include "report/encoding/text_convert.h"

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

ByteOrderMark DetectByteOrderMark(std::string_view bytes) {
  // The longest mark first, although none of the three is a prefix of another.
  if (StartsWithBytes(bytes, {0xEF, 0xBB, 0xBF})) return {Encoding::kUtf8, 3};
  if (StartsWithBytes(bytes, {0xFF, 0xFE})) return {Encoding::kUtf16Le, 2};
  if (StartsWithBytes(bytes, {0xFE, 0xFF})) return {Encoding::kUtf16Be, 2};
  return {Encoding::kAnsi, 0};
}

std::u16string DecodeAnsi(std::string_view bytes) {
  std::u16string out;
  DecodeAnsi(bytes, out);
  return out;
}

void DecodeUtf16(std::string_view bytes, bool big_endian, std::u16string& out) {
  out.resize(bytes.size() / 2);
  for (size_t k = 0; k < out.size(); ++k) {
    const std::uint8_t first = ByteAt(bytes, 2 * k);
    const std::uint8_t second = ByteAt(bytes, 2 * k + 1);
    out[k] = big_endian ? static_cast<char16_t>((first << 8) | second)
                        : static_cast<char16_t>((second << 8) | first);
  }
}

void DecodeReportText(std::string_view bytes, CodePageChoice choice, CodePageDecoder& decoder,
                      std::u16string& out) {
  const ByteOrderMark mark = DetectByteOrderMark(bytes);
  const std::string_view body = bytes.substr(mark.size);
  switch (mark.encoding) {
    case Encoding::kUtf16Le:
      DecodeUtf16(body, false, out);
      break;
    case Encoding::kUtf16Be:
      DecodeUtf16(body, true, out);
      break;
    case Encoding::kUtf8:
      DecodeUtf8(body, out);
      break;
    case Encoding::kAnsi: {
      // In every ANSI code page a zero byte is NUL and never part of a
      // multi-byte character, so the text can be cut before decoding, and
      // the code page is chosen by the text alone.
      const std::string_view text = body.substr(0, body.find('\0'));
      if (const std::uint32_t code_page = ChooseCodePage(text, choice).code_page; code_page != 0) {
        decoder.Decode(text, code_page, out);
      } else {
        DecodeAnsi(text, out);
      }
      break;
    }
  }
  if (const size_t nul = out.find(u'\0'); nul != std::u16string::npos) out.resize(nul);
}

std::u16string DecodeReportText(std::string_view bytes, CodePageChoice choice) {
  std::u16string text;
  CodePageDecoder decoder;
  DecodeReportText(bytes, choice, decoder, text);
  return text;
}

}  // namespace quelmora
