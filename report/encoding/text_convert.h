// Conversions between the forms text takes here: UTF-8 (report-dump's
// output, command lines outside Windows), UTF-16 (report text, and what
// Windows' W functions take) and wchar_t, which is UTF-16 on Windows and
// one code point per unit elsewhere. Nothing here needs Windows.
#pragma once

#include <string>
#include <string_view>

namespace quelmora {

// UTF-8 to UTF-16. Invalid sequences become U+FFFD, one for each maximal
// invalid subpart. The first form replaces the content of `out`, reusing
// the room `out` already has.
void DecodeUtf8(std::string_view bytes, std::u16string& out);
std::u16string DecodeUtf8(std::string_view bytes);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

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
