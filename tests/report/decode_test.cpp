#include "report/report_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/report/test_support.h"

namespace quelmora {
namespace {

using test::Bytes;

// What a report stream reads from a file's bytes, mark and all: whether it
// had text, and the version of "DirectX Version: ..." on its first line.
// Fed in one piece (cut == npos) or cut in two after `cut` bytes of text.
struct StreamRead {
  bool had_text = false;
  std::string version;
  bool operator==(const StreamRead&) const = default;
};

StreamRead ReadThroughStream(std::string_view bytes, size_t cut) {
  const TextEncoding encoding = ChooseEncoding(bytes, CodePageChoice::System());
  CodePageDecoder code_pages;
  std::vector<Reading> reports;
  ReportStream stream(
      encoding, code_pages, FileKind{}, FactSectionSet::All(),
      [&](Reading&& reading, ReportPlace) { reports.push_back(std::move(reading)); });
  std::string_view rest = bytes.substr(MarkBytes(encoding));
  bool more = true;
  if (cut < rest.size()) {
    more = stream.Feed(rest.substr(0, cut));
    rest.remove_prefix(cut);
  }
  if (more) stream.Feed(rest);
  stream.Finish();
  return {stream.HadText(), std::string(reports.front().Version())};
}

// Each case's bytes read whole, then cut at every place.
template <typename Case>
void ExpectEveryFeeding(const Case& c) {
  SCOPED_TRACE(c.name);
  EXPECT_EQ(ReadThroughStream(c.bytes, std::string_view::npos), c.expected);
  for (size_t cut = 0; cut < c.bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(ReadThroughStream(c.bytes, cut), c.expected);
  }
}

const std::string kLine = "DirectX Version: ";

std::string Utf16(std::string_view ascii, bool big_endian) {
  std::string bytes;
  for (const char c : ascii) {
    bytes += big_endian ? std::string(1, '\0') + c : std::string(1, c) + '\0';
  }
  return bytes;
}

TEST(ReportStream, ByteOrderMarkChoosesTheEncodingAndIsDropped) {
  const StreamRead none{false, ""};
  const struct {
    const char* name;
    std::string bytes;
    StreamRead expected;
  } cases[] = {
      {"utf-16le",
       Bytes({0xFF, 0xFE}) + Utf16(kLine + "A", false) + Bytes({0xAC, 0x20}),
       {true, "A\u20ac"}},
      {"utf-16be",
       Bytes({0xFE, 0xFF}) + Utf16(kLine + "A", true) + Bytes({0x20, 0xAC}),
       {true, "A\u20ac"}},
      {"utf-8",
       Bytes({0xEF, 0xBB, 0xBF}) + kLine + "A" + Bytes({0xE2, 0x82, 0xAC}),
       {true, "A\u20ac"}},
      {"mark alone", Bytes({0xFF, 0xFE}), none},
      {"utf-16le odd last byte",
       Bytes({0xFF, 0xFE}) + Utf16(kLine + "A", false) + "B",
       {true, "A"}},
      {"utf-16be odd last byte",
       Bytes({0xFE, 0xFF}) + Utf16(kLine + "A", true) + Bytes({0}),
       {true, "A"}},
      {"utf-16 lone surrogate kept",
       Bytes({0xFF, 0xFE}) + Utf16(kLine, false) + Bytes({0x00, 0xD8, 'x', 0}),
       {true, "\xED\xA0\x80x"}},
      {"half a utf-8 mark is ansi", Bytes({0xEF, 0xBB, '\n'}) + kLine + "x", {true, "x"}},
      {"empty", "", none},
  };
  for (const auto& c : cases) ExpectEveryFeeding(c);
}

TEST(ReportStream, TextEndsAtTheFirstNul) {
  const struct {
    const char* name;
    std::string bytes;
    StreamRead expected;
  } cases[] = {
      {"ansi", kLine + Bytes({'a', 'b', 0, 'c'}), {true, "ab"}},
      {"utf-8", Bytes({0xEF, 0xBB, 0xBF}) + kLine + Bytes({'a', 'b', 0, 'c'}), {true, "ab"}},
      {"utf-16le",
       Bytes({0xFF, 0xFE}) + Utf16(kLine + "ab", false) + Bytes({0, 0, 'c', 0}),
       {true, "ab"}},
      {"utf-16be",
       Bytes({0xFE, 0xFF}) + Utf16(kLine + "ab", true) + Bytes({0, 0, 0, 'c'}),
       {true, "ab"}},
      {"ansi, NUL first", Bytes({0}) + kLine + "a", {false, ""}},
      {"utf-16le, NUL first", Bytes({0xFF, 0xFE, 0, 0}) + Utf16(kLine + "a", false), {false, ""}},
  };
  for (const auto& c : cases) ExpectEveryFeeding(c);
}

#ifndef _WIN32
std::string Ansi(std::string_view bytes) {
  std::string text;
  DecodeAnsi(bytes, text);
  return text;
}

// Builds that do not run on Windows read unmarked reports as Windows-1252.
TEST(DecodeAnsi, Windows1252WithTheUnassignedBytesAsControls) {
  EXPECT_EQ(Ansi(Bytes({0x80, 0x9F, 0xAE, 0xE9, 0xFF})), "\u20ac\u0178\u00ae\u00e9\u00ff");
  EXPECT_EQ(Ansi(Bytes({0x81, 0x8D, 0x8F, 0x90, 0x9D})), "\u0081\u008d\u008f\u0090\u009d");
  // It appends.
  std::string text = "x";
  DecodeAnsi("\xE9", text);
  EXPECT_EQ(text, "x\u00e9");
}

// ASCII is decoded many bytes at a time: a high byte at any place of a long
// run still gets its own character.
TEST(DecodeAnsi, AHighByteAtEveryPlace) {
  const struct {
    unsigned char byte;
    std::string character;
  } cases[] = {
      {0x80, "\u20ac"}, {0x81, "\u0081"}, {0xE9, "\u00e9"}, {0xFF, "\u00ff"}, {0x7F, "\u007f"}};
  constexpr size_t kLength = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.byte);
    for (size_t place = 0; place < kLength; ++place) {
      SCOPED_TRACE(place);
      std::string bytes(kLength, 'a');
      bytes[place] = static_cast<char>(c.byte);
      const std::string expected =
          std::string(place, 'a') + c.character + std::string(kLength - place - 1, 'a');
      EXPECT_EQ(Ansi(bytes), expected);
    }
  }
}
#endif

}  // namespace
}  // namespace quelmora
