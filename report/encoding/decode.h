// Turns the bytes of a report file into UTF-16 text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "report/encoding/code_page.h"

namespace quelmora {

enum class Encoding { kUtf16Le, kUtf16Be, kUtf8, kAnsi };

struct ByteOrderMark {
  Encoding encoding;
  size_t size;  // bytes the mark takes; 0 when there is none
};

// The encoding of a report's text, once its mark and its code page are
// known.
struct TextEncoding {
  Encoding encoding = Encoding::kAnsi;
  std::uint32_t code_page = 0;  // for kAnsi: 0 the system's, else this one
  CodePageReason reason = CodePageReason::kNone;
};

// Chooses the encoding by the byte-order mark; no mark means ANSI.
ByteOrderMark DetectByteOrderMark(std::string_view bytes);

// Each decoder replaces the content of `out` with the text, reusing the
// room `out` already has; the forms that return the text allocate it anew.
// UTF-8 is decoded by DecodeUtf8 (report/encoding/text_convert.h).

// A last odd byte is dropped. Unpaired surrogates are kept as they are.
void DecodeUtf16(std::string_view bytes, bool big_endian, std::u16string& out);
// The system's ANSI code page: on Windows the system's own conversion,
// elsewhere Windows-1252 as Windows maps it.
void DecodeAnsi(std::string_view bytes, std::u16string& out);
std::u16string DecodeAnsi(std::string_view bytes);

// The whole report text: the mark decides the encoding and is not part of
// the text; without one, `choice` decides the code page (code_page.h). The
// text ends at its first NUL. Never fails on undecodable input.
// `decoder` keeps what a code page needs from one report to the next.
void DecodeReportText(std::string_view bytes, CodePageChoice choice, CodePageDecoder& decoder,
                      std::u16string& out);
std::u16string DecodeReportText(std::string_view bytes,
                                CodePageChoice choice = CodePageChoice::System());

}  // namespace quelmora
