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
// The bytes a text's mark takes: none when it has none.
size_t MarkBytes(const TextEncoding& encoding);

// UTF-16 without a byte-order mark (a report whose first two bytes were
// lost): the first title of a report, "System Information", is ASCII, and
// in UTF-16 each of its characters comes with a NUL byte, after it in
// little-endian order, before it in big-endian. kUtf16Le or kUtf16Be when
// the bytes hold that title so, from a unit's first byte on; else kAnsi.
Encoding EncodingOfUnmarkedUtf16(std::string_view first_bytes);

// Each decoder appends the text to `out` as the reading keeps it, UTF-8
// (report/model/text_arena.h). UTF-8 is checked by AppendValidatedUtf8
// (report/encoding/text_convert.h), a code page decoded by CodePageDecoder
// (code_page.h); TextDecoder (text_decoder.h) chooses among them.

// UTF-16 units from their bytes, appended to `out`; a last odd byte is
// dropped. Unpaired surrogates are kept as they are.
void AppendUnitsOfUtf16(std::string_view bytes, bool big_endian, std::u16string& out);
// The system's ANSI code page: on Windows the system's own conversion,
// elsewhere Windows-1252 as Windows maps it.
void DecodeAnsi(std::string_view bytes, std::string& out);

}  // namespace quelmora
