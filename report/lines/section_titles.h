// Where a report's sections start. A title is a line right after a line of
// dashes, closed by another line of dashes within the next two lines
// ("Video Capture Devices" has "Number of Devices: 0" between). A title's
// closing dashes open no other title: else a section of one line, a blank
// line and the next section's dashes would read as a title with a line
// below it.
//
// Lines pass through in order. The few that may belong to a title (its
// opening dashes, the title, the line after it) wait until that is known,
// so that whoever reads on is told of a title before any of its lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "report/base/text.h"
#include "report/text_scan/text_scan.h"

namespace quelmora {

enum class LineKind : std::uint8_t {
  kBody,        // a line of a section's body, or of no section
  kDashes,      // a line of dashes
  kTitle,       // a section's title
  kTitleExtra,  // the line between a title and its closing dashes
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

class TitleFinder {
 public:
  // Calls `sink.OnTitle(title)` before the lines of a title, the title
  // trimmed, and `sink.OnLine(characters, count, kind, trimmed)` for every
  // line in order. A line that waited is a copy of the splitter's own that
  // the sink may change, as it may change a line that did not wait.
  template <typename Sink>
  void OnLine(char* line, size_t size, std::string_view trimmed, Sink& sink) {
    const std::string_view text(line, size);
    const bool dashes = IsDashLine(trimmed);
    switch (pending_) {
      case Pending::kNone:
        break;
      case Pending::kAfterDashes:
        if (!dashes && !trimmed.empty()) {
          held_[1].assign(text);
          pending_ = Pending::kTitle;
          return;
        }
        Release(sink);
        break;
      case Pending::kTitle:
        if (dashes) return Confirm(line, size, sink);
        held_[2].assign(text);
        pending_ = Pending::kTitleAndLine;
        return;
      case Pending::kTitleAndLine:
        if (dashes) return Confirm(line, size, sink);
        Release(sink);
        break;
    }
    if (dashes) {
      // It may open a title: it waits.
      held_[0].assign(text);
      pending_ = Pending::kAfterDashes;
      return;
    }
    sink.OnLine(line, size, LineKind::kBody, trimmed);
  }

  // The lines that waited for closing dashes that never came.
  template <typename Sink>
  void Finish(Sink& sink) {
    Release(sink);
  }

 private:
  enum class Pending : std::uint8_t { kNone, kAfterDashes, kTitle, kTitleAndLine };

  template <typename Sink>
  void Confirm(char* closing, size_t size, Sink& sink) {
    const Pending pending = pending_;
    pending_ = Pending::kNone;
    sink.OnTitle(Trim(held_[1]));
    Pass(held_[0], LineKind::kDashes, sink);
    Pass(held_[1], LineKind::kTitle, sink);
    if (pending == Pending::kTitleAndLine) Pass(held_[2], LineKind::kTitleExtra, sink);
    sink.OnLine(closing, size, LineKind::kDashes, TrimLine(std::string_view(closing, size)));
  }

  // What waited was no title: the dashes are dashes, the rest body lines.
  template <typename Sink>
  void Release(Sink& sink) {
    const Pending pending = pending_;
    pending_ = Pending::kNone;
    if (pending == Pending::kNone) return;
    Pass(held_[0], LineKind::kDashes, sink);
    if (pending != Pending::kAfterDashes) Pass(held_[1], LineKind::kBody, sink);
    if (pending == Pending::kTitleAndLine) Pass(held_[2], LineKind::kBody, sink);
  }

  template <typename Sink>
  static void Pass(std::string& line, LineKind kind, Sink& sink) {
    sink.OnLine(line.data(), line.size(), kind, TrimLine(line));
  }

  Pending pending_ = Pending::kNone;
  std::string held_[3];  // opening dashes, a title, the line after it
};

}  // namespace quelmora
