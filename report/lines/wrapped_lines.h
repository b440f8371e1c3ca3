// A report whose long lines a mail client broke at a fixed width (76 or
// 78 columns): each line longer than that became lines of exactly that
// many characters and the rest, and a value went on on a line of its own,
// or looked like a label of its own ("C:\Windows...").
//
// Told by the first kLinesLookedAt lines with text, which wait until it is
// known, from the first that is at least kNarrowestWrap wide: no report
// writes so narrow a text. Their widest line is between kNarrowestWrap and
// kWidestWrap characters wide, and at least kLinesAtTheWidth of them are
// labelled lines ("Operating System: ...") exactly that wide whose next
// line continues them (below) without a label: a list of entries or
// devices alike, of one width, is no wrap. A text with a line wider than
// kWidestWrap among them is not wrapped, and is known to be at once.
//
// In a wrapped text, a line of exactly the width and the line after it are
// one line again where the second cannot be a line of its own: it has text
// from its first character, or after fewer spaces than the line it
// continues has before its colon (a value that goes on on a line of its
// own is indented further); it is no line of dashes; and it is no label
// (its first colon followed by a blank, or ending a line narrower than the
// wrap) and does not start as the line above (its first colon where that
// one has its own, followed alike, as paths are listed one below the
// other): a value's colon, a time's "20:46", a path's "C:\", is neither.
// The facts and the verdict read the line joined (LineRole::kReading); the
// window's lists read the lines as they stand (LineRole::kWindow). Where
// the second line could stand on its own, both stay as written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report/lines/section_titles.h"

namespace quelmora {

class WrapJoiner {
 public:
  static constexpr size_t kLinesLookedAt = 100;
  static constexpr size_t kNarrowestWrap = 60;
  static constexpr size_t kWidestWrap = 100;
  static constexpr size_t kLinesAtTheWidth = 3;

  // Each line in order; `emit(characters, count, role)` gets the lines on,
  // in order, a line that waited as a copy the receiver may change.
  template <typename Emit>
  void OnLine(char* line, size_t size, Emit&& emit) {
    switch (state_) {
      case State::kNotWrapped:
        return emit(line, size, LineRole::kBoth);
      case State::kLooking:
        return Look(line, size, emit);
      case State::kWrapped:
        return Join(line, size, emit);
    }
  }

  // The lines that waited, and the last one joined.
  template <typename Emit>
  void Finish(Emit&& emit) {
    if (state_ == State::kLooking) Decide(emit);
    if (state_ == State::kWrapped) Flush(emit);
  }

  // Whether every line passes as it is from here on: the text is known not
  // to be wrapped.
  bool Passing() const { return state_ == State::kNotWrapped; }
  // The width the text was wrapped at, or 0.
  size_t Width() const { return state_ == State::kWrapped ? width_ : 0; }

  // How many characters a line of UTF-8 has, up to `most` + 1.
  static size_t Characters(std::string_view line, size_t most);

 private:
  enum class State : std::uint8_t { kLooking, kWrapped, kNotWrapped };

  template <typename Emit>
  void Look(char* line, size_t size, Emit&& emit) {
    const std::string_view text(line, size);
    const bool blank = IsBlank(text);
    // Lines too narrow for a wrap pass before the first that is not:
    // none of them can be joined to another.
    const size_t width = blank || size < kNarrowestWrap ? 0 : Characters(text, kWidestWrap);
    if (width > kWidestWrap) {
      state_ = State::kNotWrapped;
      ReleaseLooked(emit);
      return emit(line, size, LineRole::kBoth);
    }
    if (!blank) {
      if (width > widest_) {
        widest_ = width;
        at_widest_ = 0;
      }
      at_widest_ += width == widest_;
    }
    if (looked_ends_.empty() && width < kNarrowestWrap) {
      emit(line, size, LineRole::kBoth);
    } else {
      looked_.append(text);
      looked_ends_.push_back(looked_.size());
    }
    if (!blank && ++lines_with_text_ == kLinesLookedAt) Decide(emit);
  }

  template <typename Emit>
  void Decide(Emit&& emit) {
    const bool wrapped = widest_ >= kNarrowestWrap && widest_ <= kWidestWrap &&
                         at_widest_ >= kLinesAtTheWidth &&
                         LabelsBrokenAtTheWidest() >= kLinesAtTheWidth;
    if (!wrapped) {
      state_ = State::kNotWrapped;
      return ReleaseLooked(emit);
    }
    state_ = State::kWrapped;
    width_ = widest_;
    ForEachLooked([&](char* text, size_t count) { Join(text, count, emit); });
  }

  template <typename Emit>
  void ReleaseLooked(Emit&& emit) {
    ForEachLooked([&](char* text, size_t count) { emit(text, count, LineRole::kBoth); });
  }

  // The lines that waited, each as characters the receiver may change,
  // and then none.
  template <typename Each>
  void ForEachLooked(Each&& each) {
    std::string looked;
    looked.swap(looked_);
    std::vector<size_t> ends;
    ends.swap(looked_ends_);
    for (size_t i = 0, from = 0; i < ends.size(); from = ends[i++]) {
      each(looked.data() + from, ends[i] - from);
    }
  }

  template <typename Emit>
  void Join(char* line, size_t size, Emit&& emit) {
    const std::string_view text(line, size);
    if (!ends_.empty()) {
      const bool full = Characters(text, width_) == width_;
      if (Continues(colon_, after_colon_, text, full)) {
        ends_.push_back(joined_.size() + size);
        joined_.append(text);
        // As wide again: the line after it may go on with it.
        if (full) return;
        return Flush(emit);
      }
      Flush(emit);
    }
    if (Characters(text, width_) != width_) return emit(line, size, LineRole::kBoth);
    // A line as wide as the text was wrapped at: the next may continue it.
    joined_.assign(text);
    ends_.assign(1, size);
    colon_ = text.find(':');
    after_colon_ = AfterColon(text, colon_);
  }

  // The line waiting, joined or alone: the facts and the verdict read it
  // joined, the window the lines it was made of.
  template <typename Emit>
  void Flush(Emit&& emit) {
    if (ends_.empty()) return;
    if (ends_.size() == 1) {
      emit(joined_.data(), joined_.size(), LineRole::kBoth);
    } else {
      emit(joined_.data(), joined_.size(), LineRole::kReading);
      // The window's reader may change a line: each gets a copy.
      for (size_t i = 0, from = 0; i < ends_.size(); from = ends_[i++]) {
        part_.assign(joined_, from, ends_[i] - from);
        emit(part_.data(), part_.size(), LineRole::kWindow);
      }
    }
    ends_.clear();
  }

  // How many labelled lines of the widest width the lines that wait have
  // that the line after them continues.
  size_t LabelsBrokenAtTheWidest() const;
  // Whether a line has a label ("Driver: ..."); what follows the colon at
  // `colon` ('\0' for none, ' ' for a blank or the line's end); whether a
  // line continues the one above it whose first colon and what follows it
  // are given.
  static bool IsLabelled(std::string_view line);
  static char AfterColon(std::string_view line, size_t colon);
  static bool Continues(size_t colon_above, char after_above, std::string_view next,
                        bool next_full);

  State state_ = State::kLooking;
  // The lines that wait, one after another, and where each ends.
  std::string looked_;
  std::vector<size_t> looked_ends_;
  size_t lines_with_text_ = 0;
  size_t widest_ = 0;
  size_t at_widest_ = 0;
  size_t width_ = 0;
  // The line joined so far, where each of its lines ends in it, and where
  // its first colon is.
  std::string joined_;
  std::vector<size_t> ends_;
  size_t colon_ = std::string_view::npos;
  char after_colon_ = '\0';  // what follows it (AfterColon)
  std::string part_;
};

}  // namespace quelmora
