// Code pages where Windows' conversion is not at hand: the C library's
// iconv. Where it decodes otherwise than Windows, docs/report-facts.md says.
#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "report/encoding/byte_table.h"
#include "report/encoding/code_page.h"
#include "report/encoding/decode.h"
#include "report/encoding/text_convert.h"
#include "report/text_scan/text_scan.h"
#include "report/text_scan/utf8.h"

namespace quelmora {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// iconv's name for a Windows code page number: the table's, the ISO 8859
// ones', or "CP" and the number.
std::string IconvName(std::uint32_t code_page) {
  if (const CodePageRow* row = FindCodePage(code_page); row && !row->iconv_name.empty()) {
    return std::string(row->iconv_name);
  }
  if (code_page >= 28591 && code_page <= 28606) {
    return "ISO-8859-" + std::to_string(code_page - 28590);
  }
  return "CP" + std::to_string(code_page);
}

class Converter {
 public:
  explicit Converter(std::uint32_t code_page)
      : cd_(iconv_open("UTF-16LE", IconvName(code_page).c_str())) {}
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() { Close(); }
  bool ok() const { return cd_ != kNone; }
  iconv_t get() const { return cd_; }
  // Back to the initial state, for a text of its own.
  void Reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

 private:
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
  void Close() {
    if (ok()) iconv_close(cd_);
    cd_ = kNone;
  }
  iconv_t cd_ = kNone;
};

// Converts `bytes`, giving U+FFFD for each byte that starts nothing valid
// and for a sequence cut short by the end; appends to `out`.
void ConvertAll(Converter& converter, std::string_view bytes, std::u16string& out) {
  const size_t start_units = out.size();
  // Room for one UTF-16 unit a byte, which no code page exceeds but for the
  // character that a composing converter holds back to the end; should one
  // ever give more, the room grows.
  out.resize(start_units + bytes.size() + 8);
  char* in = const_cast<char*>(bytes.data());
  size_t in_left = bytes.size();
  size_t written = start_units * sizeof(char16_t);
  auto room = [&] { return out.size() * sizeof(char16_t) - written; };
  auto at = [&] { return reinterpret_cast<char*>(out.data()) + written; };
  auto convert = [&](char** from, size_t* from_left) {
    char* to = at();
    size_t to_left = room();
    const size_t result = iconv(converter.get(), from, from_left, &to, &to_left);
    written = static_cast<size_t>(to - reinterpret_cast<char*>(out.data()));
    return result != static_cast<size_t>(-1);
  };
  auto put_replacement = [&] {
    if (room() < 2) out.resize(out.size() * 2);
    // Little-endian, as iconv writes the rest.
    at()[0] = static_cast<char>(kReplacement & 0xFF);
    at()[1] = static_cast<char>(kReplacement >> 8);
    written += 2;
  };
  while (in_left > 0) {
    if (convert(&in, &in_left)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
    } else if (errno == EILSEQ) {
      // One byte that starts nothing valid: it alone is given up.
      put_replacement();
      ++in;
      --in_left;
    } else {
      // EINVAL: a sequence cut short by the end of the text.
      put_replacement();
      in_left = 0;
    }
  }
  // A composing converter hands out what it holds.
  while (!convert(nullptr, nullptr) && errno == E2BIG) out.resize(out.size() * 2);
  out.resize(written / sizeof(char16_t));
  if constexpr (std::endian::native == std::endian::big) {
    for (size_t i = start_units; i < out.size(); ++i) {
      out[i] = static_cast<char16_t>((out[i] << 8) | (out[i] >> 8));
    }
  }
}

// For a code page: its converter, and when every byte in it is a character
// of its own, that character for each byte. Decoding is then a lookup, one
// byte at a time, as Windows decodes such a code page (which also keeps
// iconv's Vietnamese and Hebrew converters from composing a letter with the
// tone mark after it, which Windows does not do).
// The characters of the pairs of a double-byte code page (Chinese,
// Japanese, Korean) that texts have held so far: iconv is asked of each
// pair once. A text holds a few hundred of the code page's thousands.
class PairCache {
 public:
  static constexpr std::uint32_t kNotKnown = UINT32_MAX;
  static constexpr std::uint32_t kInvalid = 0x10000;  // no character

  std::uint32_t Find(std::uint16_t pair) const {
    if (slots_.empty()) return kNotKnown;
    for (size_t slot = Start(pair);; slot = (slot + 1) & (slots_.size() - 1)) {
      if (slots_[slot].key == 0) return kNotKnown;
      if (slots_[slot].key == pair + 1u) return slots_[slot].value;
    }
  }
  void Keep(std::uint16_t pair, std::uint32_t value) {
    if (2 * (used_ + 1) > slots_.size()) Grow();
    size_t slot = Start(pair);
    while (slots_[slot].key != 0) slot = (slot + 1) & (slots_.size() - 1);
    slots_[slot] = {pair + 1u, value};
    ++used_;
  }

 private:
  struct Slot {
    std::uint32_t key = 0;  // the pair plus one; 0 is free
    std::uint32_t value = 0;
  };
  size_t Start(std::uint16_t pair) const { return (pair * 2654435761u >> 8) & (slots_.size() - 1); }
  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 1024 : 2 * old.size(), Slot());
    used_ = 0;
    for (const Slot& slot : old) {
      if (slot.key != 0) Keep(static_cast<std::uint16_t>(slot.key - 1), slot.value);
    }
  }
  std::vector<Slot> slots_;
  size_t used_ = 0;
};

struct CodePageState {
  std::uint32_t code_page = 0;
  Converter converter;
  std::unique_ptr<ByteTable> table;  // for a single-byte code page
  std::u16string units;              // kept from text to text
  // For a double-byte code page whose bytes and pairs iconv decodes one by
  // one as it decodes a whole text (each pair one character, or invalid):
  // each byte's character, which bytes lead a pair, and the pairs met.
  bool by_pairs = false;
  std::array<char16_t, 256> singles{};
  std::array<bool, 256> leads{};
  PairCache pairs;

  explicit CodePageState(std::uint32_t wanted) : code_page(wanted), converter(wanted) {
    if (!converter.ok()) return;
    std::array<char16_t, 256> bytes{};
    std::u16string one;
    bool single_byte = true;
    for (unsigned b = 0; b < 256; ++b) {
      converter.Reset();
      one.clear();
      const char byte = static_cast<char>(b);
      ConvertAll(converter, std::string_view(&byte, 1), one);
      // A byte that begins a longer sequence comes back cut short.
      leads[b] = b >= 0x80 && one.size() == 1 && one[0] == kReplacement && IsLeadByte(byte);
      if (one.size() != 1 || leads[b]) single_byte = false;
      bytes[b] = one.size() == 1 ? one[0] : kReplacement;
    }
    if (single_byte) {
      table = std::make_unique<ByteTable>(bytes);
      return;
    }
    const CodePageRow* row = FindCodePage(wanted);
    by_pairs = row != nullptr && row->double_byte;
    singles = bytes;
  }

  // What iconv makes of a pair: its character, kInvalid, or kNotKnown for
  // an answer that a pair's table cannot hold (then the text is decoded
  // whole, by iconv).
  std::uint32_t AskPair(std::uint16_t pair) {
    converter.Reset();
    char bytes[2] = {static_cast<char>(pair >> 8), static_cast<char>(pair & 0xFF)};
    char* in = bytes;
    size_t in_left = 2;
    char16_t units_out[2];
    char* to = reinterpret_cast<char*>(units_out);
    size_t to_left = sizeof units_out;
    const size_t result = iconv(converter.get(), &in, &in_left, &to, &to_left);
    if (result == static_cast<size_t>(-1)) {
      return errno == EILSEQ && in == bytes ? PairCache::kInvalid : PairCache::kNotKnown;
    }
    if (to_left != sizeof units_out - sizeof(char16_t)) return PairCache::kNotKnown;
    char16_t unit = units_out[0];
    if constexpr (std::endian::native == std::endian::big) {
      unit = static_cast<char16_t>((unit << 8) | (unit >> 8));
    }
    if (IsSurrogate(unit)) return PairCache::kNotKnown;
    return unit;
  }

  // Decodes by bytes and pairs; false, with what was decoded so far
  // appended, at `stopped`, where a pair needs iconv's whole conversion.
  bool DecodeByPairs(std::string_view bytes, std::string& out, size_t& stopped) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    // A piece at a time through a buffer with room for each byte's three.
    constexpr size_t kPiece = 1024;
    char buffer[3 * kPiece + 3];
    char* to = buffer;
    auto put = [&](char16_t unit) {
      if (unit < 0x800) {
        to[0] = static_cast<char>(0xC0 | (unit >> 6));
        to[1] = static_cast<char>(0x80 | (unit & 0x3F));
        to += 2;
      } else {
        to[0] = static_cast<char>(0xE0 | (unit >> 12));
        to[1] = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        to[2] = static_cast<char>(0x80 | (unit & 0x3F));
        to += 3;
      }
    };
    size_t i = 0;
    while (i < n) {
      const size_t end = std::min(n, i + kPiece);
      to = buffer;
      while (i < end) {
        const size_t run = TextScan::CopyAscii(in + i, end - i, to);
        to += run;
        i += run;
        if (i == end) break;
        const unsigned char b = in[i];
        if (!leads[b]) {
          if (singles[b] < 0x80) {
            *to++ = static_cast<char>(singles[b]);
          } else {
            put(singles[b]);
          }
          ++i;
          continue;
        }
        if (i + 1 == n) {
          // A pair cut short by the end of the text.
          put(kReplacement);
          i = n;
          break;
        }
        const auto pair = static_cast<std::uint16_t>(b << 8 | in[i + 1]);
        std::uint32_t known = pairs.Find(pair);
        if (known == PairCache::kNotKnown) {
          known = AskPair(pair);
          if (known == PairCache::kNotKnown) {
            out.append(buffer, static_cast<size_t>(to - buffer));
            stopped = i;
            return false;
          }
          pairs.Keep(pair, known);
        }
        if (known == PairCache::kInvalid) {
          // The lead alone is given up, as iconv goes on after it.
          put(kReplacement);
          ++i;
        } else {
          if (known < 0x80) {
            *to++ = static_cast<char>(known);
          } else {
            put(static_cast<char16_t>(known));
          }
          i += 2;
        }
      }
      out.append(buffer, static_cast<size_t>(to - buffer));
    }
    return true;
  }

  // Whether the byte starts a sequence that iconv waits to see the end of.
  bool IsLeadByte(char byte) {
    converter.Reset();
    char* in = &byte;
    size_t in_left = 1;
    char16_t unit;
    char* to = reinterpret_cast<char*>(&unit);
    size_t to_left = sizeof unit;
    return iconv(converter.get(), &in, &in_left, &to, &to_left) == static_cast<size_t>(-1) &&
           errno == EINVAL;
  }
};

}  // namespace

// The code pages met so far, a few of them: a support desk's folder holds
// reports in a handful, and iconv loads and unloads a module each time its
// last converter of a code page is closed.
struct CodePageDecoder::Cache {
  static constexpr size_t kKept = 16;
  std::vector<std::unique_ptr<CodePageState>> states;

  CodePageState& For(std::uint32_t code_page) {
    for (const auto& state : states) {
      if (state->code_page == code_page) return *state;
    }
    if (states.size() == kKept) states.erase(states.begin());
    states.push_back(std::make_unique<CodePageState>(code_page));
    return *states.back();
  }
};

CodePageDecoder::CodePageDecoder() : cache_(std::make_unique<Cache>()) {}
CodePageDecoder::~CodePageDecoder() = default;

bool IsCodePageKnown(std::uint32_t code_page) {
  return code_page == kUtf8CodePage || code_page == 1252 || Converter(code_page).ok();
}

// Where there is no Windows, the system's code page is Windows-1252, which
// reads what most reports hold as Windows in the West reads it.
std::uint32_t SystemCodePage() {
  return 1252;
}

void CodePageDecoder::Decode(std::string_view bytes, std::uint32_t code_page, std::string& out) {
  if (code_page == kUtf8CodePage) return AppendValidatedUtf8(bytes, out);
  // Windows-1252 as Windows maps it, its unassigned bytes included, which
  // iconv refuses.
  if (code_page == 1252) return DecodeAnsi(bytes, out);
  CodePageState& state = cache_->For(code_page);
  if (!state.converter.ok()) {
    // Not known here: only the ASCII bytes can be told.
    for (const char byte : bytes) {
      if (static_cast<unsigned char>(byte) < 0x80) {
        out.push_back(byte);
      } else {
        out.append("\xEF\xBF\xBD");
      }
    }
    return;
  }
  if (state.table) return state.table->Decode(bytes, out);
  if (state.by_pairs) {
    size_t stopped = 0;
    if (state.DecodeByPairs(bytes, out, stopped)) return;
    // The rest, from a character's start, by iconv.
    bytes = bytes.substr(stopped);
  }
  state.converter.Reset();
  state.units.clear();
  ConvertAll(state.converter, bytes, state.units);
  AppendWtf8(state.units, out);
}

}  // namespace quelmora
