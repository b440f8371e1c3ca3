// The code page that a report without a byte-order mark is read in.
//
// The window reads its own machine's report, written a moment ago in the
// system's code page. A support desk reads reports from customers all over
// the world: such a report is in the code page of the machine that wrote it,
// which its "Language:" line names.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quelmora {

struct CodePageChoice {
  enum class Kind : std::uint8_t {
    kSystem,  // as the window reads: the system's code page (Windows-1252 elsewhere)
    kAuto,    // UTF-8 when the bytes are, else by the "Language:" line, else the system's
    kFixed,   // `code_page`, whatever the report says
  };
  Kind kind = Kind::kSystem;
  std::uint32_t code_page = 0;

  static constexpr CodePageChoice System() { return {Kind::kSystem, 0}; }
  static constexpr CodePageChoice Auto() { return {Kind::kAuto, 0}; }
  static constexpr CodePageChoice Fixed(std::uint32_t code_page) {
    return {Kind::kFixed, code_page};
  }
  bool operator==(const CodePageChoice&) const = default;
};

// Windows' code page number for UTF-8.
constexpr std::uint32_t kUtf8CodePage = 65001;

// The Windows ANSI code page of a language as a report's "Language:" line
// names it ("Russian (Regional Setting: Russian)" gives 1251); 1252 for a
// language that has no other.
std::uint32_t CodePageOfLanguage(std::string_view language);

// --code-page auto's choice, made from a report's bytes read piece by
// piece (the text's bytes, before its first NUL, without a mark):
//  - bytes that are valid UTF-8 and hold at least one byte of 0x80 or more
//    are UTF-8 (plain ASCII says nothing about its code page). A sequence
//    cut short by the end of the bytes still counts as valid, so that a
//    truncated file is read for what it holds, but only a whole sequence
//    counts as a high byte: a single byte of another code page at the very
//    end is no UTF-8;
//  - else the language of the first line whose text, blanks aside, starts
//    with "Language:" gives the code page (the line and the language names
//    are ASCII in every code page a report is written in);
//  - else the system's.
class CodePageScan {
 public:
  void Feed(std::string_view piece);
  // True once more bytes cannot change the choice.
  bool Decided() const { return !utf8_ && language_found_; }
  // The choice after the last piece: kUtf8CodePage, the language's code
  // page, or 0 for the system's.
  std::uint32_t Choice() const;

 private:
  void ValidateUtf8(std::string_view piece);
  void FindLanguage(std::string_view piece);
  void TakeValue(std::string_view piece, size_t from);

  // UTF-8 so far, and what the sequence under way still needs.
  bool utf8_ = true;
  bool high_ = false;
  unsigned needed_ = 0;                    // continuation bytes still to come
  unsigned char low_ = 0x80, top_ = 0xBF;  // the range of the next one
  // The "Language:" line: found, its value so far, whether the value goes
  // on in the next piece; the end of the last piece, for a label that two
  // pieces share, and whether only blanks stand between the start of its
  // line and that end.
  bool language_found_ = false;
  bool value_open_ = false;
  std::string language_;
  std::string tail_;
  bool blank_before_tail_ = true;
};

// The code page that `choice` reads these bytes (without a mark) in; 0
// means the system's own conversion.
std::uint32_t ChooseCodePage(std::string_view bytes, CodePageChoice choice);

// True when this platform can decode the code page.
bool IsCodePageKnown(std::uint32_t code_page);

// Decodes text in a code page, one byte sequence to its characters as
// Windows decodes it; a byte that cannot be decoded becomes U+FFFD. A code
// page that is not known decodes every byte above 0x7F as U+FFFD. What it
// needs for a code page (a converter, a table) is kept for the next text in
// the same code page, so that a thousand reports do not set it up a
// thousand times.
class CodePageDecoder {
 public:
  CodePageDecoder();
  CodePageDecoder(const CodePageDecoder&) = delete;
  CodePageDecoder& operator=(const CodePageDecoder&) = delete;
  ~CodePageDecoder();

  // Replaces the content of `out` with the decoded bytes.
  void Decode(std::string_view bytes, std::uint32_t code_page, std::u16string& out);

 private:
  struct Cache;  // the platform's
  std::unique_ptr<Cache> cache_;
};

// One text, by a decoder of its own.
void DecodeCodePage(std::string_view bytes, std::uint32_t code_page, std::u16string& out);

}  // namespace quelmora
