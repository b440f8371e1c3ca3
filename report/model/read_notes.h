// How a report's text was read where it did not arrive as the diagnostic
// tool wrote it: glued to the report before it, double-spaced, quoted in a
// reply with other lines around the quote, with other text before or after
// it, wrapped by a mail client, UTF-16 that lost its byte-order mark. Each
// is a note of the verdict, in one table: its key in report-dump's JSON
// (`"read_as"`), and its words in the text and the summary
// (`read as: <words>`). docs/report-facts.md states the rule of each.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quelmora {

enum class ReadNote : std::uint8_t {
  kUtf16WithoutMark,
  kGlued,
  kDoubleSpaced,
  kWrapped,
  kReply,
  kTextBefore,
  kTextAfter,
};

struct ReadNoteRow {
  ReadNote note;
  std::string_view key;  // in "read_as"
  // "#" stands for the note's number (ReportVerdict::NumberOf), where it
  // has one.
  std::string_view words;
  // The JSON key of that number; empty when the note has none.
  std::string_view number_key;
};

// In the order the notes are given. Keys are never renamed: a new note is
// a new row.
inline constexpr ReadNoteRow kReadNotes[] = {
    {ReadNote::kUtf16WithoutMark, "utf16_without_mark", "UTF-16 without a byte-order mark", {}},
    {ReadNote::kGlued, "glued", "glued to the end of the report before it", {}},
    {ReadNote::kDoubleSpaced, "double_spaced", "double-spaced, a blank line after every line", {}},
    {ReadNote::kWrapped, "wrapped", "wrapped at # columns, its lines joined again", "wrapped_at"},
    {ReadNote::kReply, "reply",
     "a reply; the lines around the quote are not part of the report (#)", "lines_around_quote"},
    {ReadNote::kTextBefore,
     "text_before",
     "with text before the report, which is not part of it",
     {}},
    {ReadNote::kTextAfter,
     "text_after",
     "with text after its last section, which is not part of it",
     {}},
};

constexpr bool EveryReadNoteHasItsRow() {
  std::uint8_t next = 0;
  for (const ReadNoteRow& row : kReadNotes) {
    if (static_cast<std::uint8_t>(row.note) != next++ || row.key.empty() || row.words.empty()) {
      return false;
    }
    const bool numbered = row.words.find('#') != std::string_view::npos;
    if (numbered == row.number_key.empty()) return false;
  }
  return true;
}
static_assert(EveryReadNoteHasItsRow());

// Which notes a verdict has.
class ReadNotes {
 public:
  void Add(ReadNote note) { bits_ |= Bit(note); }
  bool Has(ReadNote note) const { return (bits_ & Bit(note)) != 0; }
  bool empty() const { return bits_ == 0; }
  size_t size() const {
    size_t count = 0;
    for (std::uint8_t bits = bits_; bits != 0; bits &= bits - 1) ++count;
    return count;
  }
  bool operator==(const ReadNotes&) const = default;

 private:
  static std::uint8_t Bit(ReadNote note) {
    return static_cast<std::uint8_t>(1u << static_cast<std::uint8_t>(note));
  }
  std::uint8_t bits_ = 0;
};
static_assert(std::size(kReadNotes) <= 8);

// A note's words with its number in them.
std::string ReadNoteWords(const ReadNoteRow& row, size_t number);

}  // namespace quelmora
