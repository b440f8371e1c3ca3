// A small streaming JSON writer for report-dump's lines: objects, arrays and
// strings, appended to a buffer as they come, with the commas in between.
// Nothing is held but the buffer: a report's result is written straight out
// of its reading, never copied into a tree first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quelmora {

// Appends `text` (UTF-8) to `out` as a JSON string, quotes included: '"',
// '\' and the control characters below U+0020 escaped as RFC 8259 asks,
// everything else as it stands.
void AppendJsonString(std::string& out, std::string_view text);
// The same for UTF-16 text, written as UTF-8; an unpaired surrogate
// becomes U+FFFD.
void AppendJsonString(std::string& out, std::u16string_view text);

class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  // A member's name; its value is written next.
  void Key(std::string_view key);
  void Key(std::u16string_view key);
  void String(std::string_view text);
  void String(std::u16string_view text);
  void Number(std::uint64_t number);
  void Bool(bool value);

 private:
  void Open(char bracket);
  void Close(char bracket);
  // A comma before any value but a container's first, or one after a key.
  void BeforeValue();

  std::string& out_;
  // For each open container: whether it has a member yet.
  std::vector<bool> has_member_;
  bool after_key_ = false;
};

}  // namespace quelmora
