// A report whose every line is followed by a blank one: its line ends
// doubled (CR CR LF, a CR LF file converted once more) or a blank line
// typed after each. Its sections' facts would end at every line.
//
// Told at a section's title, where no report has a blank line: its dashes,
// a blank line, the title (and the line after it, as "Video Capture
// Devices" has), a blank line, its dashes. From there on the blank line
// right after each line only spaces the text out: it goes to the window's
// lists alone (LineRole::kWindow), which read the text as it stands,
// until two lines with text follow one another. A blank line of the report
// itself is then two, and reads as one. Elsewhere a text passes as it is:
// Windows 8.1 writes its error reports with CR CR LF itself, and they read
// as they always did.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report/lines/section_titles.h"

namespace quelmora {

class DoubleSpacing {
 public:
  // Each line in order, trimmed too; `emit(characters, count, trimmed,
  // role)` gets the lines on, in order, a line that waited as a copy of
  // its own that the receiver may change.
  template <typename Emit>
  void OnLine(char* line, size_t size, std::string_view trimmed, LineRole role, Emit&& emit) {
    if (Idle() && role != LineRole::kWindow) {
      Pass(trimmed);
      return emit(line, size, trimmed, role);
    }
    if (role == LineRole::kWindow) {
      if (held_count_ > 0) return Hold(std::string_view(line, size), role);
      return emit(line, size, trimmed, role);
    }
    const bool blank = trimmed.empty();
    if (spaced_) {
      if (spacing_next_ && blank) {
        spacing_next_ = false;
        return emit(line, size, trimmed, LineRole::kWindow);
      }
      if (spacing_next_) spaced_ = false;  // two lines with text: spaced no more
      spacing_next_ = spaced_;
      return Plain(line, size, trimmed, role, emit);
    }
    Plain(line, size, trimmed, role, emit);
  }

  // The lines that waited.
  template <typename Emit>
  void Finish(Emit&& emit) {
    Release(emit);
    step_ = Step::kNone;
  }

  // Whether the text is read as double-spaced now.
  bool Active() const { return spaced_; }

  // Most lines: no title spaced out under way, nor a double-spaced text.
  // Such a line passes as it is, once Pass has seen it: only dashes after
  // a blank line may start a title spaced out.
  bool Idle() const { return step_ == Step::kNone && !spaced_; }
  void Pass(std::string_view trimmed) {
    if (after_blank_ && !trimmed.empty() && trimmed.front() == '-' && IsDashLine(trimmed)) {
      step_ = Step::kDashes;
    }
    after_blank_ = trimmed.empty();
  }

 private:
  // How far a title spaced out has come: each step waits for the next
  // line.
  enum class Step : std::uint8_t {
    kNone,
    kDashes,      // a line of dashes passed
    kBlank,       // and a blank line after it waits
    kTitle,       // and a title
    kTitleBlank,  // and a blank line after the title
    kExtra,       // and a line after that blank
    kExtraBlank,  // and a blank line after that one
  };
  struct Held {
    std::string text;
    LineRole role = LineRole::kBoth;
  };

  template <typename Emit>
  void Plain(char* line, size_t size, std::string_view trimmed, LineRole role, Emit&& emit) {
    const bool blank = trimmed.empty();
    const bool dashes = IsDashLine(trimmed);
    switch (step_) {
      case Step::kNone:
      case Step::kDashes:
        if (step_ == Step::kDashes && blank && !spaced_) {
          step_ = Step::kBlank;
          return Hold(std::string_view(line, size), role);
        }
        break;
      case Step::kBlank:
        if (!blank && !dashes) return Next(Step::kTitle, line, size, role);
        Release(emit);
        break;
      case Step::kTitle:
        if (blank) return Next(Step::kTitleBlank, line, size, role);
        Release(emit);
        break;
      case Step::kTitleBlank:
        if (dashes) return Spaced(line, size, trimmed, role, emit);
        if (!blank) return Next(Step::kExtra, line, size, role);
        Release(emit);
        break;
      case Step::kExtra:
        if (blank) return Next(Step::kExtraBlank, line, size, role);
        Release(emit);
        break;
      case Step::kExtraBlank:
        if (dashes) return Spaced(line, size, trimmed, role, emit);
        Release(emit);
        break;
    }
    // Opening dashes spaced out follow a blank line, or start the text.
    step_ = dashes && after_blank_ ? Step::kDashes : Step::kNone;
    after_blank_ = blank;
    emit(line, size, trimmed, role);
  }

  void Next(Step step, char* line, size_t size, LineRole role) {
    step_ = step;
    after_blank_ = step == Step::kTitleBlank || step == Step::kExtraBlank;
    Hold(std::string_view(line, size), role);
  }

  void Hold(std::string_view text, LineRole role) {
    if (held_count_ == held_.size()) held_.emplace_back();
    held_[held_count_].text.assign(text);
    held_[held_count_].role = role;
    ++held_count_;
  }

  // A title spaced out: the blank lines that waited with it space the text.
  template <typename Emit>
  void Spaced(char* closing, size_t size, std::string_view trimmed, LineRole role, Emit&& emit) {
    for (size_t i = 0; i < held_count_; ++i) {
      Held& held = held_[i];
      const std::string_view text = TrimLine(held.text);
      const bool spacing = text.empty() && held.role != LineRole::kWindow;
      emit(held.text.data(), held.text.size(), text, spacing ? LineRole::kWindow : held.role);
    }
    held_count_ = 0;
    step_ = Step::kNone;
    after_blank_ = false;
    spaced_ = true;
    spacing_next_ = true;
    emit(closing, size, trimmed, role);
  }

  // What waited was no title spaced out: it passes as it is.
  template <typename Emit>
  void Release(Emit&& emit) {
    for (size_t i = 0; i < held_count_; ++i) {
      Held& held = held_[i];
      const std::string_view text = TrimLine(held.text);
      if (held.role != LineRole::kWindow) after_blank_ = text.empty();
      emit(held.text.data(), held.text.size(), text, held.role);
    }
    held_count_ = 0;
    step_ = Step::kNone;
  }

  Step step_ = Step::kNone;
  std::vector<Held> held_;
  size_t held_count_ = 0;
  bool after_blank_ = true;  // the last line was blank, or there was none
  bool spaced_ = false;
  bool spacing_next_ = false;  // the next blank line only spaces the text
};

}  // namespace quelmora
