// Where a report's sections start. A title is a line right after a line of
// dashes, closed by another line of dashes within the next two lines
// ("Video Capture Devices" has "Number of Devices: 0" between). A title's
// closing dashes open no other title: else a section of one line, a blank
// line and the next section's dashes would read as a title with a line
// below it.
//
// A report that follows another whose last line had no line end starts
// with that line: its opening dashes are glued to the end of it
// ("Cab Guid: 0------------------"), as they are to "[code]" pasted before
// a report. Such a line opens a title too, but only "System Information",
// closed right below it by dashes no longer than the run that ends the
// line: the text before the run is a line of its own.
//
// Lines pass through in order. The few that may belong to a title (its
// opening dashes, the title, the line after it) wait until that is known,
// so that whoever reads on is told of a title before any of its lines;
// lines that only the window's lists read (LineRole::kWindow) wait with
// them, in their places.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report/base/text.h"
#include "report/text_scan/text_scan.h"

namespace quelmora {

enum class LineKind : std::uint8_t {
  kBody,        // a line of a section's body, or of no section
  kDashes,      // a line of dashes
  kTitle,       // a section's title
  kTitleExtra,  // the line between a title and its closing dashes
};

// Who reads a line. The window's lists read the text's lines as they stand;
// where the reading had to read a line otherwise (lines a mail client
// wrapped, joined again; a blank line that only spaces the text out; a
// report glued to the line before it), the facts and the verdict read the
// lines it made instead.
enum class LineRole : std::uint8_t {
  kBoth,     // a line as it stands, read by all
  kReading,  // made by the reading of the text's lines: the facts and the verdict
  kWindow,   // a line as it stands that only the window's lists read
};

// Whether a line, given trimmed, is a line of dashes.
inline bool IsDashLine(std::string_view trimmed) {
  // Most lines are told by their first byte.
  return !trimmed.empty() && trimmed.front() == '-' &&
         trimmed.find_first_not_of('-') == std::string_view::npos;
}

// A line's text trimmed, the blanks before it passed over many at a time:
// most lines of a report are indented.
inline std::string_view TrimLine(std::string_view line) {
  return Trim(line.substr(TextScan::SkipBlanks(line.data(), line.size())));
}

inline constexpr std::string_view kFirstTitle = "System Information";

// Whether a title is the first of a report, "System Information", maybe
// with other text glued to it that is no word of it ("[code]System
// Information", "System Information 23").
inline bool IsFirstTitle(std::string_view title) {
  const size_t at = title.find(kFirstTitle);
  if (at == std::string_view::npos) return false;
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  const size_t end = at + kFirstTitle.size();
  return (at == 0 || !letter(title[at - 1])) && (end == title.size() || !letter(title[end]));
}

// How many dashes end a trimmed line.
inline size_t DashesAtEnd(std::string_view trimmed) {
  const size_t last = trimmed.find_last_not_of('-');
  return last == std::string_view::npos ? trimmed.size() : trimmed.size() - last - 1;
}

// The fewest dashes that may open a title glued to the end of a line.
inline constexpr size_t kFewestGluedDashes = 3;

class TitleFinder {
 public:
  // Calls `sink.OnTitle(title, glued)` before the lines of a title, the
  // title trimmed, `glued` when its opening dashes ended a line of other
  // text; and `sink.OnLine(characters, count, kind, trimmed, role)` for
  // every line in order, the text before glued dashes as a body line of
  // its own (kReading) before the title, the whole line for the window
  // (kWindow). A line that waited is a copy of the splitter's own that the
  // sink may change, as it may change a line that did not wait.
  template <typename Sink>
  void OnLine(char* line, size_t size, std::string_view trimmed, Sink& sink,
              LineRole role = LineRole::kBoth) {
    // Most lines: nothing waits, and the line ends with no dash.
    if (pending_ == Pending::kNone && (trimmed.empty() || trimmed.back() != '-')) {
      return sink.OnLine(line, size, LineKind::kBody, trimmed, role);
    }
    Look(line, size, trimmed, sink, role);
  }

  // The lines that waited for closing dashes that never came.
  template <typename Sink>
  void Finish(Sink& sink) {
    Release(sink);
  }

 private:
  // The lines that may belong to a title, kept out of the way of the rest.
  template <typename Sink>
  [[gnu::noinline]] void Look(char* line, size_t size, std::string_view trimmed, Sink& sink,
                              LineRole role) {
    const std::string_view text(line, size);
    if (role == LineRole::kWindow) {
      if (pending_ == Pending::kNone)
        return sink.OnLine(line, size, LineKind::kBody, trimmed, role);
      Hold(text, role);
      return;
    }
    const bool dashes = IsDashLine(trimmed);
    switch (pending_) {
      case Pending::kNone:
        break;
      case Pending::kAfterDashes:
        if (!dashes && !trimmed.empty()) {
          title_ = Hold(text, role);
          pending_ = Pending::kTitle;
          return;
        }
        Release(sink);
        break;
      case Pending::kAfterGluedDashes:
        if (trimmed == kFirstTitle) {
          title_ = Hold(text, role);
          pending_ = Pending::kGluedTitle;
          return;
        }
        Release(sink);
        break;
      case Pending::kTitle:
        if (dashes) return Confirm(line, size, trimmed, role, sink);
        extra_ = Hold(text, role);
        pending_ = Pending::kTitleAndLine;
        return;
      case Pending::kGluedTitle:
        if (dashes && DashesAtEnd(TrimLine(held_[opening_].text)) >= trimmed.size()) {
          return Confirm(line, size, trimmed, role, sink);
        }
        Release(sink);
        break;
      case Pending::kTitleAndLine:
        if (dashes) return Confirm(line, size, trimmed, role, sink);
        Release(sink);
        break;
    }
    if (dashes) {
      // It may open a title: it waits.
      opening_ = Hold(text, role);
      pending_ = Pending::kAfterDashes;
      return;
    }
    if (!trimmed.empty() && trimmed.back() == '-' && DashesAtEnd(trimmed) >= kFewestGluedDashes) {
      opening_ = Hold(text, role);
      pending_ = Pending::kAfterGluedDashes;
      return;
    }
    sink.OnLine(line, size, LineKind::kBody, trimmed, role);
  }

  enum class Pending : std::uint8_t {
    kNone,
    kAfterDashes,
    kAfterGluedDashes,
    kTitle,
    kGluedTitle,
    kTitleAndLine,
  };
  struct Held {
    std::string text;
    LineRole role = LineRole::kBoth;
  };
  static constexpr size_t kNone = SIZE_MAX;

  size_t Hold(std::string_view text, LineRole role) {
    if (held_count_ == held_.size()) held_.emplace_back();
    held_[held_count_].text.assign(text);
    held_[held_count_].role = role;
    return held_count_++;
  }

  template <typename Sink>
  void Confirm(char* closing, size_t size, std::string_view closing_trimmed, LineRole closing_role,
               Sink& sink) {
    const bool glued = pending_ == Pending::kGluedTitle;
    pending_ = Pending::kNone;
    size_t from = 0;
    if (glued) {
      // The text before the dashes ends the lines before the title; the
      // window reads the line as it stands.
      Held& opening = held_[opening_];
      const size_t cut =
          opening.text.size() - (TrailingBlanks(opening.text) + closing_trimmed.size());
      glued_before_.assign(opening.text, 0, cut);
      glued_dashes_.assign(opening.text, cut);
      sink.OnLine(glued_before_.data(), glued_before_.size(), LineKind::kBody,
                  TrimLine(glued_before_), LineRole::kReading);
      if (opening.role == LineRole::kBoth) {
        Pass(opening, LineKind::kBody, sink, LineRole::kWindow);
      }
      sink.OnTitle(Trim(held_[title_].text), true);
      sink.OnLine(glued_dashes_.data(), glued_dashes_.size(), LineKind::kDashes,
                  TrimLine(glued_dashes_), LineRole::kReading);
      from = opening_ + 1;
    } else {
      sink.OnTitle(Trim(held_[title_].text), false);
    }
    for (size_t i = from; i < held_count_; ++i) {
      const LineKind kind = i == opening_ ? LineKind::kDashes
                            : i == title_ ? LineKind::kTitle
                            : i == extra_ ? LineKind::kTitleExtra
                                          : LineKind::kBody;
      Pass(held_[i], kind, sink, held_[i].role);
    }
    Clear();
    sink.OnLine(closing, size, LineKind::kDashes, closing_trimmed, closing_role);
  }

  // What waited was no title: the dashes are dashes, the rest body lines.
  template <typename Sink>
  void Release(Sink& sink) {
    if (pending_ == Pending::kNone) return;
    const bool glued = pending_ == Pending::kAfterGluedDashes || pending_ == Pending::kGluedTitle;
    pending_ = Pending::kNone;
    for (size_t i = 0; i < held_count_; ++i) {
      const LineKind kind = i == opening_ && !glued ? LineKind::kDashes : LineKind::kBody;
      Pass(held_[i], kind, sink, held_[i].role);
    }
    Clear();
  }

  void Clear() {
    held_count_ = 0;
    opening_ = title_ = extra_ = kNone;
  }

  static size_t TrailingBlanks(std::string_view text) {
    size_t blanks = 0;
    while (blanks < text.size() && IsBlankChar(text[text.size() - 1 - blanks])) ++blanks;
    return blanks;
  }

  template <typename Sink>
  static void Pass(Held& line, LineKind kind, Sink& sink, LineRole role) {
    sink.OnLine(line.text.data(), line.text.size(), kind, TrimLine(line.text), role);
  }

  Pending pending_ = Pending::kNone;
  // The lines that wait, in order, and which of them are the opening
  // dashes, the title and the line after it.
  std::vector<Held> held_;
  size_t held_count_ = 0;
  size_t opening_ = kNone;
  size_t title_ = kNone;
  size_t extra_ = kNone;
  // A glued line's two parts, kept from title to title.
  std::string glued_before_;
  std::string glued_dashes_;
};

}  // namespace quelmora
