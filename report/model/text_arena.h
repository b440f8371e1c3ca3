// A reading's text, in UTF-8, in blocks that are filled and never moved. A
// piece of it is a Span: where it starts among all the arena's bytes and
// how many bytes it has, eight bytes that stay valid while the arena
// lives, wherever the reading is moved. Small blocks while the text is
// small, large ones (in huge pages where the system has them) once it is
// large (report/base/memory_settings.h says how large).
//
// Text from UTF-16 may hold a lone surrogate, which UTF-8 has no form
// for: it is kept in the three bytes UTF-8 would give a code point of its
// value (as WTF-8 does), so that the text is exactly what was decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "report/base/memory_settings.h"

namespace quelmora {

struct Span {
  std::uint32_t at = 0;
  std::uint32_t size = 0;
  constexpr bool empty() const { return size == 0; }
};

class TextArena {
 public:
  TextArena() = default;
  TextArena(TextArena&& other) noexcept;
  TextArena& operator=(TextArena&& other) noexcept;
  TextArena(const TextArena&) = delete;
  TextArena& operator=(const TextArena&) = delete;
  ~TextArena();

  std::string_view View(Span span) const {
    if (span.size == 0) return {};
    return {slots_[span.at / kArenaSlotBytes] + span.at % kArenaSlotBytes, span.size};
  }
  // The bytes of all blocks, used or not.
  size_t held() const { return held_; }

  // Appends text to blocks of its own, so that the last span it made can
  // grow where it lies. Spans of every writer of an arena are spans of
  // the arena. A writer must not outlive its arena, nor see it moved.
  class Writer {
   public:
    explicit Writer(TextArena& arena) : arena_(&arena) {}
    const TextArena& arena() const { return *arena_; }

    Span Append(std::string_view text);
    // Room for `size` bytes at the writer's end, to be filled and then
    // kept by Commit(size) or fewer; valid until the writer's next call.
    char* Reserve(size_t size);
    Span Commit(size_t size);
    // Adds `more` to the end of `last`, the span this writer made last. A
    // span that outgrows the rest of its block moves once, whole, to a
    // fresh block.
    void Extend(Span& last, std::string_view more);

   private:
    void NewBlock(size_t at_least);

    TextArena* arena_;
    char* next_ = nullptr;  // where the next byte goes
    char* end_ = nullptr;
    std::uint32_t next_at_ = 0;  // its offset
  };

 private:
  struct Block {
    char* data;
    size_t bytes;
    bool large;
  };
  // A new block of at least `bytes`: its memory, its first offset, its size.
  Block AddBlock(size_t bytes, std::uint32_t& first_at);
  void Release();

  std::vector<Block> blocks_;
  // The memory of each slot of kArenaSlotBytes, in offset order.
  std::vector<char*> slots_;
  size_t held_ = 0;
};

}  // namespace quelmora
