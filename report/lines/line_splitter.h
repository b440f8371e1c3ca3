// Splits text into lines as it comes, piece by piece. CR LF ends one line;
// every other CR or LF ends a line by itself. A text that ends with a line
// end has no empty line after it; a last line without one still counts.
// The text ends at its first NUL.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "report/text_scan/text_scan.h"

namespace quelmora {

class LineSplitter {
 public:
  // Hands each line that ends in `text` to `on_line` as (characters,
  // count), valid for the call only; the line is the caller's or the
  // splitter's own, and `on_line` may change it. False once a NUL has
  // ended the text: what follows is no part of it.
  template <typename OnLine>
  bool Feed(char* data, size_t size, OnLine&& on_line) {
    const std::string_view text(data, size);
    size_t i = 0;
    if (after_cr_ && !text.empty()) {
      // A CR at the end of the last piece and an LF here end one line.
      after_cr_ = false;
      if (text[0] == '\n') i = 1;
    }
    // A piece without CR (most reports end their lines with LF alone here,
    // or CR LF throughout) needs only its LFs found, which the C library
    // finds many bytes at a time; a NUL has ended the text before it was
    // decoded, but is looked for all the same.
    const bool lf_only = std::memchr(data + i, '\r', size - i) == nullptr &&
                         std::memchr(data + i, '\0', size - i) == nullptr;
    while (i < text.size()) {
      size_t end = size;
      if (lf_only) {
        const void* lf = std::memchr(data + i, '\n', size - i);
        if (lf) end = static_cast<size_t>(static_cast<const char*>(lf) - data);
      } else {
        end = i + TextScan::FindLineEnd(data + i, size - i);
      }
      if (end == text.size()) {
        partial_.append(text.substr(i));
        return true;
      }
      if (text[end] == 0) {
        partial_.append(text.substr(i, end - i));
        return false;
      }
      if (partial_.empty()) {
        on_line(data + i, end - i);
      } else {
        partial_.append(text.substr(i, end - i));
        on_line(partial_.data(), partial_.size());
        partial_.clear();
      }
      if (text[end] == '\r') {
        if (end + 1 == text.size()) {
          after_cr_ = true;
        } else if (text[end + 1] == '\n') {
          ++end;
        }
      }
      i = end + 1;
    }
    return true;
  }

  // The last line, when it had no line end.
  template <typename OnLine>
  void Finish(OnLine&& on_line) {
    if (!partial_.empty()) on_line(partial_.data(), partial_.size());
    partial_.clear();
    after_cr_ = false;
  }

 private:
  std::string partial_;    // a line that a piece cut
  bool after_cr_ = false;  // the last piece ended with CR
};

}  // namespace quelmora
