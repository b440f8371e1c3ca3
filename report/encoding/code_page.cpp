#include "report/encoding/code_page.h"

#include <algorithm>
#include <string>

#include "report/text_scan/text_scan.h"
#include "report/text_scan/utf8.h"

namespace quelmora {

namespace {

constexpr std::string_view kLanguageLabel = "Language:";

bool IsBlankByte(char c) {
  return static_cast<unsigned char>(c) <= 0x20;
}

bool IsLineEndByte(char c) {
  return c == '\r' || c == '\n';
}

std::string_view TrimBytes(std::string_view text) {
  while (!text.empty() && IsBlankByte(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankByte(text.back())) text.remove_suffix(1);
  return text;
}

bool Holds(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// What may stand before "Language:" on its line: blanks, and the quote
// marks of a report quoted in a mail ("> ").
bool MayLeadLabel(char c) {
  return IsBlankByte(c) || c == '>';
}

// Whether only what may lead a label stands between the last line end in
// `bytes` (or, when it has none, their start, where `before` tells) and
// their end.
bool OnlyBlanksSinceLineEnd(bool before, std::string_view bytes) {
  size_t k = bytes.size();
  while (k > 0 && !IsLineEndByte(bytes[k - 1])) --k;
  bool blank = k > 0 || before;
  for (; k < bytes.size() && blank; ++k) blank = MayLeadLabel(bytes[k]);
  return blank;
}

bool IsDoubleByte(std::uint32_t code_page) {
  const CodePageRow* row = FindCodePage(code_page);
  return row != nullptr && row->double_byte;
}

// Several double-byte characters, not one or two that a single-byte text
// may form by chance.
constexpr std::uint32_t kPlainPairs = 8;

// The byte rules of the four double-byte code pages, as Windows' tables
// have them.
bool DoubleByteLead(std::uint32_t code_page, unsigned char b) {
  if (code_page == 932) return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
  return b >= 0x81 && b <= 0xFE;
}

bool DoubleByteTrail(std::uint32_t code_page, unsigned char b) {
  switch (code_page) {
    case 932:
      return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
    case 936:
      return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE);
    case 949:
      return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) || (b >= 0x81 && b <= 0xFE);
    default:  // 950
      return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE);
  }
}

// A high byte that is a character of its own: half-width katakana in 932,
// the euro sign in 936.
bool DoubleByteSingle(std::uint32_t code_page, unsigned char b) {
  if (code_page == 932) return b >= 0xA1 && b <= 0xDF;
  if (code_page == 936) return b == 0x80;
  return false;
}

}  // namespace

std::uint32_t CodePageOfLanguage(std::string_view language) {
  language = TrimBytes(language);
  // "Chinese (Simplified) (Regional Setting: ...)": the name, then the
  // script or country in brackets, then the regional setting.
  if (const size_t regional = language.find("(Regional Setting");
      regional != std::string_view::npos) {
    language = TrimBytes(language.substr(0, regional));
  }
  const size_t bracket = language.find(" (");
  const std::string_view name = language.substr(0, bracket);
  const std::string_view qualifier =
      bracket == std::string_view::npos ? std::string_view() : language.substr(bracket);
  if (name.empty()) return 1252;

  if (name == "Chinese") {
    const bool traditional = Holds(qualifier, "Traditional") || Holds(qualifier, "Taiwan") ||
                             Holds(qualifier, "Hong Kong") || Holds(qualifier, "Macao");
    return traditional ? 950 : 936;
  }
  if (Holds(qualifier, "Cyrillic") &&
      (name == "Serbian" || name == "Bosnian" || name == "Azerbaijani" || name == "Azeri")) {
    return 1251;
  }
  for (const CodePageRow& row : kCodePages) {
    for (const std::string_view language : row.languages) {
      if (!language.empty() && language == name) return row.number;
    }
  }
  return 1252;
}

void CodePageScan::ValidateUtf8(std::string_view piece) {
  const auto* data = reinterpret_cast<const unsigned char*>(piece.data());
  const size_t n = piece.size();
  size_t i = 0;
  while (i < n && utf8_) {
    if (needed_ > 0) {
      const unsigned char b = data[i++];
      if (b < low_ || b > top_) {
        utf8_ = false;
        return;
      }
      low_ = 0x80;
      top_ = 0xBF;
      if (--needed_ == 0) high_ = true;
      continue;
    }
    // Plain ASCII is passed over: most of a report is.
    i += TextScan::FindNonAscii(data + i, n - i);
    if (i == n) break;
    const Utf8Lead lead = Utf8LeadOf(data[i++]);
    if (lead.length == 0) {
      utf8_ = false;
    } else {
      needed_ = lead.length - 1;
      low_ = lead.low;
      top_ = lead.high;
    }
  }
}

void CodePageScan::TakeValue(std::string_view piece, size_t from) {
  language_found_ = true;
  size_t end = from;
  while (end < piece.size() && !IsLineEndByte(piece[end])) ++end;
  language_.append(piece.substr(from, end - from));
  value_open_ = end == piece.size();
}

void CodePageScan::FindLanguage(std::string_view piece) {
  if (language_found_) {
    // The value goes on to the end of its line.
    if (value_open_) TakeValue(piece, 0);
    return;
  }
  const bool blank_at_start = OnlyBlanksSinceLineEnd(blank_before_tail_, tail_);
  if (!tail_.empty()) {
    // A label that begins at the end of the last piece: the tail is
    // shorter than the label, so none lies wholly inside it.
    const std::string joined = tail_ + std::string(piece.substr(0, kLanguageLabel.size()));
    for (size_t at = joined.find(kLanguageLabel); at != std::string::npos && at < tail_.size();
         at = joined.find(kLanguageLabel, at + 1)) {
      if (OnlyBlanksSinceLineEnd(blank_before_tail_, std::string_view(joined).substr(0, at))) {
        return TakeValue(piece, at + kLanguageLabel.size() - tail_.size());
      }
    }
  }
  for (size_t at = piece.find(kLanguageLabel); at != std::string_view::npos;
       at = piece.find(kLanguageLabel, at + 1)) {
    // Only blanks may stand between the start of the line and the label.
    if (OnlyBlanksSinceLineEnd(blank_at_start, piece.substr(0, at))) {
      return TakeValue(piece, at + kLanguageLabel.size());
    }
  }
  // The last few bytes wait for the next piece.
  const std::string joined = tail_ + std::string(piece);
  const size_t keep = std::min(joined.size(), kLanguageLabel.size() - 1);
  blank_before_tail_ = OnlyBlanksSinceLineEnd(
      blank_before_tail_, std::string_view(joined).substr(0, joined.size() - keep));
  tail_ = joined.substr(joined.size() - keep);
}

void DoubleByteCheck::Feed(std::string_view piece) {
  bool in_character = false;
  for (const Page& page : pages_) in_character = in_character || page.in_character;
  for (size_t at = 0; at < piece.size(); ++at) {
    // ASCII between characters leaves every page as it is: passed over.
    if (!in_character) {
      at += TextScan::FindNonAscii(reinterpret_cast<const unsigned char*>(piece.data()) + at,
                                   piece.size() - at);
      if (at == piece.size()) break;
    }
    const auto b = static_cast<unsigned char>(piece[at]);
    if (b >= 0x80) high_ = true;
    in_character = false;
    for (Page& page : pages_) {
      if (!page.valid) continue;
      if (page.in_character) {
        page.in_character = false;
        if (DoubleByteTrail(page.code_page, b)) {
          ++page.pairs;
        } else {
          page.valid = false;
        }
      } else if (b >= 0x80) {
        if (DoubleByteLead(page.code_page, b)) {
          page.in_character = true;
          in_character = true;
        } else if (DoubleByteSingle(page.code_page, b)) {
          ++page.singles;
        } else {
          page.valid = false;
        }
      }
    }
  }
}

bool DoubleByteCheck::Plain(std::uint32_t code_page) const {
  for (const Page& page : pages_) {
    if (page.code_page == code_page) {
      return page.valid && page.pairs >= kPlainPairs && page.pairs > page.singles;
    }
  }
  return false;
}

bool DoubleByteCheck::Possible() const {
  for (const Page& page : pages_) {
    if (page.valid) return true;
  }
  return false;
}

CodePageScan::CodePageScan() = default;
CodePageScan::CodePageScan(CodePageScan&&) noexcept = default;
CodePageScan::~CodePageScan() = default;

bool CodePageScan::SecondOpinionWanted() const {
  if (!double_byte_.Possible()) return false;
  // Until the language is known, it may be a single-byte one.
  return !language_found_ || value_open_ || !IsDoubleByte(CodePageOfLanguage(language_));
}

void CodePageScan::Feed(std::string_view piece) {
  if (utf8_) ValidateUtf8(piece);
  FindLanguage(piece);
  if (SecondOpinionWanted()) {
    double_byte_.Feed(piece);
    if (!double_byte_.Possible()) {
      kept_size_ = 0;
    } else if (double_byte_.SawHighByte() && kept_size_ < kSecondOpinionBytes) {
      // From the piece of the first high byte on: a text of ASCII alone
      // keeps nothing.
      if (kept_size_ == 0) kept_from_ = fed_;
      kept_size_ += std::min(piece.size(), kSecondOpinionBytes - kept_size_);
    }
  }
  fed_ += piece.size();
}

bool CodePageScan::PlainlyDoubleByte() const {
  // Only a code page whose rules every high byte keeps.
  bool plain = false;
  for (const std::uint32_t code_page : {932u, 936u, 949u, 950u}) {
    plain = plain || double_byte_.Plain(code_page);
  }
  return plain;
}

bool CodePageScan::WantsSecondOpinion() const {
  if (chosen_ || (utf8_ && high_) || !language_found_ || kept_size_ == 0) return false;
  return !IsDoubleByte(CodePageOfLanguage(language_)) && PlainlyDoubleByte();
}

bool CodePageScan::Decided() const {
  return !utf8_ && language_found_ && !value_open_ && !SecondOpinionWanted();
}

void CodePageScan::Choose() {
  if (chosen_) return;
  chosen_ = true;
  if (utf8_ && high_) {
    choice_ = kUtf8CodePage;
    reason_ = CodePageReason::kValidUtf8;
    return;
  }
  if (!language_found_) {
    choice_ = 0;
    reason_ = CodePageReason::kSystem;
    return;
  }
  choice_ = CodePageOfLanguage(language_);
  reason_ = CodePageReason::kLanguageLine;
  if (IsDoubleByte(choice_) || kept_size_ == 0 || !PlainlyDoubleByte()) return;
  // Only when the detector names that code page too.
  const std::uint32_t detected = DetectCjkCodePage(second_opinion_text_);
  if (detected != 0 && double_byte_.Plain(detected)) {
    choice_ = detected;
    reason_ = CodePageReason::kDetector;
  }
}

std::uint32_t CodePageScan::Choice() {
  Choose();
  return choice_;
}

CodePageReason CodePageScan::Reason() {
  Choose();
  return reason_;
}

ChosenCodePage ChooseCodePage(std::string_view bytes, CodePageChoice choice) {
  switch (choice.kind) {
    case CodePageChoice::Kind::kSystem:
      return {0, CodePageReason::kSystem};
    case CodePageChoice::Kind::kFixed:
      return {choice.code_page, CodePageReason::kOption};
    case CodePageChoice::Kind::kAuto:
      break;
  }
  CodePageScan scan;
  scan.Feed(bytes);
  if (scan.WantsSecondOpinion()) {
    scan.SecondOpinionText(bytes.substr(scan.SecondOpinionFrom(), scan.SecondOpinionSize()));
  }
  return {scan.Choice(), scan.Reason()};
}

}  // namespace quelmora
