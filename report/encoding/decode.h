// How a report's bytes are read, and the decoders of the kinds that need
// no code page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "report/encoding/code_page_reason.h"

namespace quelmora {

// How a text's bytes make characters: by its byte-order mark, or without
// one in a code page.
enum class Encoding { kUtf16Le, kUtf16Be, kUtf8, kAnsi };

// The encoding of a report's text, once its mark and its code page are
// known.
struct TextEncoding {
  Encoding encoding = Encoding::kAnsi;
  std::uint32_t code_page = 0;  // for kAnsi: 0 the system's, else this one
  CodePageReason reason = CodePageReason::kNone;
};

// The encoding that a byte-order mark at the start of `bytes` names; kAnsi
// when there is none.
Encoding EncodingOfMark(std::string_view bytes);
// The bytes the mark of an encoding takes: none for kAnsi.
size_t MarkBytes(Encoding encoding);

// Each decoder replaces the content of `out` with the text, reusing the
// room `out` already has. UTF-8 is decoded by DecodeUtf8
// (report/encoding/text_convert.h), a code page by CodePageDecoder
// (code_page.h); TextDecoder (text_decoder.h) chooses among them.

// A last odd byte is dropped. Unpaired surrogates are kept as they are.
void DecodeUtf16(std::string_view bytes, bool big_endian, std::u16string& out);
// The system's ANSI code page: on Windows the system's own conversion,
// elsewhere Windows-1252 as Windows maps it.
void DecodeAnsi(std::string_view bytes, std::u16string& out);

}  // namespace quelmora
