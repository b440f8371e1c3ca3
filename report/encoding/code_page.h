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

#include "report/encoding/code_page_reason.h"
#include "report/encoding/code_pages.h"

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

// The Windows ANSI code page of a language as a report's "Language:" line
// names it ("Russian (Regional Setting: Russian)" gives 1251); 1252 for a
// language that has no other.
std::uint32_t CodePageOfLanguage(std::string_view language);

// A detector of the encoding of text, the platform's own or a library's
// (report/charset_detector_*.cpp), asked only for a second opinion.
//
// The code page (932, 936, 949 or 950) of the Chinese, Japanese or Korean
// encoding that the detector takes `bytes` for, or 0 when it takes them
// for another or cannot tell.
std::uint32_t DetectCjkCodePage(std::string_view bytes);

// Whether every byte of 0x80 or more in a text pairs up as the double-byte
// characters of a Chinese, Japanese or Korean code page: fed piece by
// piece, for each of 932, 936, 949 and 950.
class DoubleByteCheck {
 public:
  void Feed(std::string_view piece);
  // The code pages that the bytes fed may be, plainly: no byte breaks
  // their rules, and several double-byte characters were found.
  bool Plain(std::uint32_t code_page) const;
  // False once every one of them is ruled out.
  bool Possible() const;
  bool SawHighByte() const { return high_; }

 private:
  struct Page {
    std::uint32_t code_page;
    bool valid = true;
    bool in_character = false;  // a lead byte came last
    std::uint32_t pairs = 0;
    std::uint32_t singles = 0;  // bytes of 0x80 or more that stand alone
  };
  Page pages_[4] = {{932}, {936}, {949}, {950}};
  bool high_ = false;
};

// What the detector is given at most: more text than it needs to tell.
constexpr size_t kSecondOpinionBytes = size_t{256} << 10;

// --code-page auto's choice, made from a report's bytes read piece by
// piece (the text's bytes, before its first NUL, without a mark):
//  - bytes that are valid UTF-8 and hold at least one byte of 0x80 or more
//    are UTF-8 (plain ASCII says nothing about its code page). A sequence
//    cut short by the end of the bytes still counts as valid, so that a
//    truncated file is read for what it holds, but only a whole sequence
//    counts as a high byte: a single byte of another code page at the very
//    end is no UTF-8;
//  - else the language of the first line whose text, blanks and quote
//    marks ("> ") aside, starts with "Language:" gives the code page (the
//    line and the language names are ASCII in every code page a report is
//    written in).
//    When that code page is a single-byte one but every high byte pairs up
//    as the double-byte text of a Chinese, Japanese or Korean code page
//    (a Chinese Windows whose display language is English), a detector's
//    second opinion is asked: it is taken when it names one of those code
//    pages, never to choose among single-byte code pages;
//  - else the system's.
class CodePageScan {
 public:
  CodePageScan();
  CodePageScan(CodePageScan&&) noexcept;
  ~CodePageScan();

  void Feed(std::string_view piece);
  // True once more bytes cannot change the choice.
  bool Decided() const;
  // Whether the choice, after the last piece, waits for the detector's
  // second opinion: the bytes it is to be given are those fed from
  // SecondOpinionFrom() on, SecondOpinionSize() of them, which the scan
  // does not keep (an input of a few megabytes would otherwise be held
  // while it is looked at). Give them with SecondOpinionText.
  bool WantsSecondOpinion() const;
  size_t SecondOpinionFrom() const { return kept_from_; }
  size_t SecondOpinionSize() const { return kept_size_; }
  void SecondOpinionText(std::string_view bytes) { second_opinion_text_ = bytes; }
  // The choice after the last piece: kUtf8CodePage, the language's code
  // page (or the one the second opinion gave), or 0 for the system's.
  std::uint32_t Choice();
  // Why Choice() chose it: kValidUtf8, kLanguageLine, kDetector or kSystem.
  CodePageReason Reason();

 private:
  void Choose();
  bool SecondOpinionWanted() const;
  bool PlainlyDoubleByte() const;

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
  // The second opinion: the double-byte rules, and where the bytes from
  // the piece of the first high byte on lie while they hold (up to
  // kSecondOpinionBytes), which the detector is given only when they are
  // plainly double-byte text.
  DoubleByteCheck double_byte_;
  size_t fed_ = 0;
  size_t kept_from_ = 0;
  size_t kept_size_ = 0;
  std::string_view second_opinion_text_;
  bool chosen_ = false;
  std::uint32_t choice_ = 0;
  CodePageReason reason_ = CodePageReason::kSystem;
};

// The code page that `choice` reads these bytes (without a mark) in, 0
// meaning the system's own conversion, and why.
struct ChosenCodePage {
  std::uint32_t code_page = 0;
  CodePageReason reason = CodePageReason::kSystem;
};
ChosenCodePage ChooseCodePage(std::string_view bytes, CodePageChoice choice);

// The system's code page, which 0 stands for: the ANSI code page on
// Windows, 1252 elsewhere.
std::uint32_t SystemCodePage();

// True when this platform can decode the code page.
bool IsCodePageKnown(std::uint32_t code_page);

// Decodes text in a code page into UTF-8, one byte sequence to its
// characters as Windows decodes it; a byte that cannot be decoded becomes
// U+FFFD. A code page that is not known decodes every byte above 0x7F as
// U+FFFD. A single-byte code page is decoded by a table of its bytes
// (byte_table.h); the double-byte ones by the system's conversion, or
// iconv where there is no Windows. What it
// needs for a code page (a converter, a table) is kept for the next text in
// the same code page, so that a thousand reports do not set it up a
// thousand times.
class CodePageDecoder {
 public:
  CodePageDecoder();
  CodePageDecoder(const CodePageDecoder&) = delete;
  CodePageDecoder& operator=(const CodePageDecoder&) = delete;
  ~CodePageDecoder();

  // Appends the decoded bytes to `out`.
  void Decode(std::string_view bytes, std::uint32_t code_page, std::string& out);

 private:
  struct Cache;  // the platform's
  std::unique_ptr<Cache> cache_;
};

}  // namespace quelmora
