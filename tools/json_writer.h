// A small streaming JSON writer for report-dump's lines: objects, arrays and
// strings, appended to a buffer as they come, with the commas in between.
// Nothing is held but the buffer: a report's result is written straight out
// of its reading, never copied into a tree first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "report/base/memory_settings.h"

namespace quelmora {

// Appends `text` (UTF-8, as the reading keeps it) to `out` as a JSON
// string, quotes included: '"', '\\' and the control characters below
// U+0020 escaped as RFC 8259 asks, a lone surrogate that a UTF-16 report
// held written as U+FFFD, everything else copied as it stands, a run at a
// time.
void AppendJsonString(std::string& out, std::string_view text);

class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}
  // Hands what is written to `drain` whenever a value has taken the buffer
  // past a few dozen kilobytes, and empties it: a line of many megabytes is
  // never held whole.
  JsonWriter(std::string& out, const std::function<void(std::string_view)>& drain)
      : out_(out), drain_(&drain) {}

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  // A member's name; its value is written next.
  void Key(std::string_view key);
  void String(std::string_view text);
  void Number(std::uint64_t number);
  // A number already written as JSON writes one ("205.9").
  void Decimal(std::string_view number);
  void Bool(bool value);

 private:
  void Open(char bracket);
  void Close(char bracket);
  // A comma before any value but a container's first, or one after a key.
  void BeforeValue();
  void AfterValue() {
    if (drain_ && out_.size() >= kOutputDrainBytes) {
      (*drain_)(out_);
      out_.clear();
    }
  }

  std::string& out_;
  const std::function<void(std::string_view)>* drain_ = nullptr;
  // For each open container: whether it has a member yet.
  std::vector<bool> has_member_;
  bool after_key_ = false;
};

}  // namespace quelmora
