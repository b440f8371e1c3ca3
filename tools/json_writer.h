// A small streaming JSON writer for report-dump's lines: objects, arrays and
// strings, written into a buffer as they come, with the commas in between.
// Nothing is held but the buffer: a report's result is written straight out
// of its reading, never copied into a tree first.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "report/base/memory_settings.h"

namespace quelmora {

// Appends `text` (UTF-8, as the reading keeps it) to `out` as a JSON
// string, quotes included: '"', '\\' and the control characters below
// U+0020 escaped as RFC 8259 asks, a lone surrogate that a UTF-16 report
// held written as U+FFFD, everything else copied as it stands, a run at a
// time.
void AppendJsonString(std::string& out, std::string_view text);
// A member's name as JsonWriter writes it, its quotes and colon included,
// appended to `out`.
void AppendJsonKeyText(std::string& out, std::string_view key);

class JsonWriter {
 public:
  // Writes after what `out` holds; when the writer goes, `out` holds what
  // was written and not handed on.
  explicit JsonWriter(std::string& out) : JsonWriter(out, nullptr) {}
  // Hands what is written to `drain` whenever it has taken the buffer past
  // a few dozen kilobytes, and empties it: a line of many megabytes is
  // never held whole.
  JsonWriter(std::string& out, const std::function<void(std::string_view)>& drain)
      : JsonWriter(out, &drain) {}
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;
  ~JsonWriter() { out_.resize(used_); }

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  // A member's name; its value is written next.
  void Key(std::string_view key);
  // The same, the name already written as this writer writes one, its
  // quotes and colon included (AppendJsonKeyText).
  void WrittenKey(std::string_view key_text) {
    BeforeValue();
    Put(key_text);
    after_key_ = true;
  }
  void String(std::string_view text) {
    BeforeValue();
    PutString(text);
    AfterValue();
  }
  // An array of the pieces of `text` between each `separator`, each a
  // string ("a,,b": ["a","","b"]), written in one go.
  void StringsSplitAt(std::string_view text, char separator);
  void Number(std::uint64_t number);
  // A number already written as JSON writes one ("205.9").
  void Decimal(std::string_view number);
  void Bool(bool value);
  // Ends a line of JSON Lines: a line feed, and all that is written handed
  // to the drain. The buffer keeps its room for the next line.
  void EndLine();

 private:
  JsonWriter(std::string& out, const std::function<void(std::string_view)>* drain)
      : out_(out), drain_(drain), used_(out.size()) {}

  void Open(char bracket);
  void Close(char bracket);
  // A comma before any value but a container's first, or one after a key.
  void BeforeValue() {
    if (after_key_) {
      after_key_ = false;
    } else if (depth_ > 0) {
      if (has_member_ & 1) Put(',');
      has_member_ |= 1;
    }
  }
  // Room for `bytes` more at the end of what is written. The buffer keeps
  // its length from line to line, so that it is filled afresh only when it
  // grows.
  char* Room(size_t bytes) {
    if (out_.size() - used_ < bytes) Grow(bytes);
    return out_.data() + used_;
  }
  void Grow(size_t bytes);
  void Put(char c) { *Room(1) = c, ++used_; }
  void Put(std::string_view text) {
    std::memcpy(Room(text.size()), text.data(), text.size());
    used_ += text.size();
  }
  void PutString(std::string_view text);
  void Drain();
  void AfterValue() {
    if (used_ >= kOutputDrainBytes) Drain();
  }

  std::string& out_;
  const std::function<void(std::string_view)>* drain_;
  size_t used_;  // bytes of `out_` written; the rest is room
  // For each open container, innermost in the lowest bit: whether it has a
  // member yet. Report-dump's lines nest a few levels deep.
  std::uint64_t has_member_ = 0;
  unsigned depth_ = 0;
  bool after_key_ = false;
};

}  // namespace quelmora
