// Conversions between the forms text takes here: UTF-8 (the reading's
// text, report-dump's output, command lines outside Windows), UTF-16 (a
// report saved so, and what Windows' W functions take) and wchar_t, which
// is UTF-16 on Windows and one code point per unit elsewhere. Nothing here
// needs Windows.
//
// The reading keeps a lone surrogate of a UTF-16 report in the three bytes
// UTF-8 would give a code point of its value, as WTF-8 does
// (report/model/text_arena.h): AppendWtf8 writes it so, WidenWtf8 gives it
// back as it was, and what is written out for others (ValidUtf8) has
// U+FFFD in its place.
#pragma once

#include <string>
#include <string_view>

namespace quelmora {

// UTF-8 to UTF-16. Invalid sequences become U+FFFD, one for each maximal
// invalid subpart. The first form replaces the content of `out`, reusing
// the room `out` already has.
void DecodeUtf8(std::string_view bytes, std::u16string& out);
std::u16string DecodeUtf8(std::string_view bytes);

// Bytes that should be UTF-8, appended to `out` as valid UTF-8: every
// maximal invalid subpart becomes U+FFFD, as DecodeUtf8 has it.
void AppendValidatedUtf8(std::string_view bytes, std::string& out);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
// UTF-16 appended to `out` as the reading keeps it: an unpaired surrogate
// is kept in three bytes of its own.
void AppendWtf8(std::u16string_view text, std::string& out);

// The reading's text as others read it: a lone surrogate kept in it
// becomes U+FFFD. Text without one is copied as it is.
std::string ValidUtf8(std::string_view text);
void AppendValidUtf8(std::string_view text, std::string& out);

// The reading's text as UTF-16 or wchar_t, exactly as it was decoded, lone
// surrogates included (where wchar_t is wider, an unpaired surrogate keeps
// its value); a sequence the reading would never write becomes U+FFFD.
std::u16string WidenWtf8ToUtf16(std::string_view text);
void AppendWideWtf8(std::string_view text, std::wstring& out);

// UTF-16 and wchar_t text. Where wchar_t has 16 bits (Windows) unit for
// unit, unpaired surrogates included. Elsewhere a surrogate pair is one
// wchar_t and back, an unpaired surrogate keeps its value, and a wchar_t
// beyond U+10FFFF becomes U+FFFD.
std::wstring ToWide(std::u16string_view text);
// The same, added to the end of `out`.
void AppendWide(std::u16string_view text, std::wstring& out);
std::u16string FromWide(std::wstring_view text);

// UTF-8 and wchar_t text, by way of UTF-16 with the rules above.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view text);

}  // namespace quelmora
