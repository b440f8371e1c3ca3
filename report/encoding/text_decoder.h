// A text's bytes turned into the reading's UTF-8 as they come, a piece at
// a time: the one place that does it, for every kind of text a report is
// read in.
#pragma once

#include <string>
#include <string_view>

#include "report/encoding/code_page.h"
#include "report/encoding/decode.h"

namespace quelmora {

// The encoding of `bytes` (from their start): the mark's, or for bytes
// without one the code page `choice` reads them in, which for
// CodePageChoice::Auto() looks at all of them, after it has looked for
// UTF-16 without a mark in the first piece (EncodingOfUnmarkedUtf16).
TextEncoding ChooseEncoding(std::string_view bytes, CodePageChoice choice);

// Where the decoded text goes, piece by piece. A piece may end inside a
// line, never inside a character. The receiver may change the piece; it
// returns false to stop the decoding.
class TextSink {
 public:
  virtual bool Text(std::string& piece) = 0;

 protected:
  ~TextSink() = default;
};

class TextDecoder {
 public:
  // `code_pages` keeps what a code page needs from one report to the next.
  TextDecoder(TextEncoding encoding, CodePageDecoder& code_pages);

  // Decodes the text's bytes that follow those fed before, its mark left
  // out, and hands them to `sink`. The text ends at its first NUL, which
  // is not handed on. Bytes in a code page or UTF-8 are decoded up to
  // where a character surely ends and the rest waits for the next piece;
  // a UTF-16 unit cut in two waits for its second byte, and a high
  // surrogate for the unit after it. False once the text has ended or the
  // sink said stop: feed no more.
  bool Feed(std::string_view bytes, TextSink& sink);
  // The bytes still waiting: the last character of a text in bytes, even
  // cut short, or a last high surrogate; a last odd byte of UTF-16 is
  // dropped.
  void Finish(TextSink& sink);

 private:
  bool IsUtf16() const {
    return encoding_.encoding == Encoding::kUtf16Le || encoding_.encoding == Encoding::kUtf16Be;
  }
  bool FeedUtf16(std::string_view bytes, TextSink& sink);
  bool FeedBytes(std::string_view bytes, TextSink& sink);
  // Hands `text` on; the second form only up to its first NUL, if any,
  // which ends the text (bytes are cut at theirs before decoding).
  bool HandOn(std::string& text, TextSink& sink);
  bool HandOnToNul(std::string& text, TextSink& sink);
  // Bytes that end where a character ends: at a byte below 0x30, which is
  // never part of a longer character in the code pages a report is read
  // in, or for others at a line end (their text ends at its first NUL).
  bool DecodeWhole(std::string_view bytes, TextSink& sink);
  // Whether a piece may end after this byte; the last such place.
  bool EndsCharacter(char byte) const;
  size_t LastCut(std::string_view bytes) const;

  TextEncoding encoding_;
  CodePageDecoder& code_pages_;
  std::string carry_;  // bytes of a character not yet ended, or an odd byte
  std::u16string units_;
  char16_t held_unit_ = 0;  // a high surrogate at the end of the last piece
  bool unit_held_ = false;
  std::string text_;  // the decoded piece, kept with its room
  bool ended_ = false;
};

}  // namespace quelmora
