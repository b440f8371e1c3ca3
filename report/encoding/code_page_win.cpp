// Code pages on Windows: the system's own conversion, with every byte it
// cannot decode given as U+FFFD, as the same reading gives it elsewhere.
#include <windows.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "report/encoding/byte_table.h"
#include "report/encoding/code_page.h"
#include "report/encoding/text_convert.h"

namespace quelmora {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Appends the bytes converted strictly; false, with `out` as it was, when a
// byte cannot be decoded (or the code page takes no strict conversion).
bool AppendStrictly(std::string_view bytes, UINT code_page, std::u16string& out) {
  if (bytes.empty()) return true;
  if (bytes.size() > INT_MAX) throw std::length_error("report too large");
  const int size = static_cast<int>(bytes.size());
  const int needed =
      MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (needed <= 0) return false;
  const size_t old_size = out.size();
  out.resize(old_size + static_cast<size_t>(needed));
  const int written =
      MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), size,
                          reinterpret_cast<wchar_t*>(out.data() + old_size), needed);
  if (written <= 0) {
    out.resize(old_size);
    return false;
  }
  out.resize(old_size + static_cast<size_t>(written));
  return true;
}

// The system's conversion as it stands, for code pages that take no strict
// one: it decides what an undecodable byte becomes.
void AppendAsTheSystemDoes(std::string_view bytes, UINT code_page, std::u16string& out) {
  if (bytes.empty()) return;
  const int size = static_cast<int>(bytes.size());
  const int needed = MultiByteToWideChar(code_page, 0, bytes.data(), size, nullptr, 0);
  if (needed <= 0) throw std::runtime_error("MultiByteToWideChar failed");
  const size_t old_size = out.size();
  out.resize(old_size + static_cast<size_t>(needed));
  const int written = MultiByteToWideChar(
      code_page, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(out.data() + old_size), needed);
  if (written <= 0) throw std::runtime_error("MultiByteToWideChar failed");
  out.resize(old_size + static_cast<size_t>(written));
}

// A line that does not decode as a whole, one byte sequence at a time: a
// lead byte and the byte after it, or a single byte. A sequence that does
// not decode gives U+FFFD for its first byte, and the next one starts
// after it, as iconv goes on elsewhere.
void AppendSequenceBySequence(std::string_view line, UINT code_page, const CPINFO& info,
                              std::u16string& out) {
  size_t i = 0;
  while (i < line.size()) {
    const bool lead =
        info.MaxCharSize == 2 && IsDBCSLeadByteEx(code_page, static_cast<BYTE>(line[i]));
    if (lead && i + 1 < line.size() && AppendStrictly(line.substr(i, 2), code_page, out)) {
      i += 2;
    } else if (!lead && AppendStrictly(line.substr(i, 1), code_page, out)) {
      i += 1;
    } else {
      out.push_back(kReplacement);
      i += 1;
    }
  }
}

}  // namespace

// A table of each single-byte code page met so far, each byte converted
// strictly once (U+FFFD for one the code page does not define).
struct CodePageDecoder::Cache {
  static constexpr size_t kKept = 16;
  std::vector<std::pair<std::uint32_t, std::unique_ptr<ByteTable>>> tables;
  std::u16string units;  // kept from text to text

  const ByteTable& TableOf(std::uint32_t code_page) {
    for (const auto& [number, table] : tables) {
      if (number == code_page) return *table;
    }
    std::array<char16_t, 256> bytes{};
    for (unsigned b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      wchar_t unit = 0;
      DWORD flags = MB_ERR_INVALID_CHARS;
      int written = MultiByteToWideChar(code_page, flags, &byte, 1, &unit, 1);
      if (written != 1 && GetLastError() == ERROR_INVALID_FLAGS) {
        written = MultiByteToWideChar(code_page, 0, &byte, 1, &unit, 1);
      }
      bytes[b] = written == 1 ? static_cast<char16_t>(unit) : kReplacement;
    }
    if (tables.size() == kKept) tables.erase(tables.begin());
    tables.emplace_back(code_page, std::make_unique<ByteTable>(bytes));
    return *tables.back().second;
  }
};

CodePageDecoder::CodePageDecoder() : cache_(std::make_unique<Cache>()) {}
CodePageDecoder::~CodePageDecoder() = default;

bool IsCodePageKnown(std::uint32_t code_page) {
  return code_page == kUtf8CodePage || IsValidCodePage(code_page);
}

std::uint32_t SystemCodePage() {
  return GetACP();
}

void CodePageDecoder::Decode(std::string_view bytes, std::uint32_t code_page, std::string& out) {
  if (code_page == kUtf8CodePage) return AppendValidatedUtf8(bytes, out);
  CPINFO info{};
  if (!IsValidCodePage(code_page) || !GetCPInfo(code_page, &info)) {
    // Not installed here: only the ASCII bytes can be told.
    for (const char byte : bytes) {
      if (static_cast<unsigned char>(byte) < 0x80) {
        out.push_back(byte);
      } else {
        out.append("\xEF\xBF\xBD");
      }
    }
    return;
  }
  if (info.MaxCharSize == 1) return cache_->TableOf(code_page).Decode(bytes, out);
  std::u16string& units = cache_->units;
  units.clear();
  // Most reports decode whole; only a damaged one takes the slow way.
  if (!AppendStrictly(bytes, code_page, units)) {
    units.clear();
    if (GetLastError() == ERROR_INVALID_FLAGS || info.MaxCharSize > 2) {
      // A code page that takes no strict conversion (the ISO 2022 ones), or
      // one whose sequences of more than two bytes cannot be told apart
      // here.
      AppendAsTheSystemDoes(bytes, code_page, units);
    } else {
      // Line by line (CR and LF are never part of a two-byte character),
      // and a line that fails one sequence at a time.
      units.reserve(bytes.size());
      size_t start = 0;
      while (start < bytes.size()) {
        size_t end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
        if (end < bytes.size()) ++end;
        const std::string_view line = bytes.substr(start, end - start);
        if (!AppendStrictly(line, code_page, units)) {
          AppendSequenceBySequence(line, code_page, info, units);
        }
        start = end;
      }
    }
  }
  AppendWtf8(units, out);
}

}  // namespace quelmora
