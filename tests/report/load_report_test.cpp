#include "report/load_report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/report/test_support.h"

namespace quelmora {
namespace {

TEST(LoadReport, FailuresGiveTheErrorStateWithNothingFilled) {
  const struct {
    const char* name;
    NativePath path;
  } cases[] = {
      {"missing file", test::FixturePath("no-such-report.txt")},
      {"a directory", test::ToNativePath(QUELMORA_FIXTURE_DIR)},
      {"empty file", test::FixturePath("empty.txt")},
      {"no version line", test::FixturePath("no-version.txt")},
      {"random bytes", test::FixturePath("random-bytes.bin")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Reading r = LoadReport(c.path);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.Version(), "");
    for (size_t list = 0; list < kListCount; ++list) EXPECT_TRUE(test::ListOf(r, list).empty());
  }
}

// A file that gives nothing says which call failed, and why, in the
// platform's own codes. (POSIX does not tell a missing folder from a
// missing file; Windows refuses to open a folder.)
TEST(LoadReport, AFileThatGivesNothingNamesTheCallThatFailed) {
  const struct {
    const char* name;
    NativePath path;
    LoadFailure failure;
    const char* posix;  // the call and the words of its code
    const char* windows;
  } cases[] = {
      {"missing file", test::FixturePath("no-such-report.txt"), LoadFailure::kMissing,
       "open: file not found", "CreateFileW: file not found"},
      {"missing folder", test::FixturePath("no-such-folder/report.txt"), LoadFailure::kMissing,
       "open: file not found", "CreateFileW: path not found"},
      {"a directory", test::ToNativePath(QUELMORA_FIXTURE_DIR), LoadFailure::kUnreadable,
       "read: is a folder", "CreateFileW: access denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadError error;
    EXPECT_FALSE(LoadReport(c.path, &error).ok());
    EXPECT_EQ(error.failure, c.failure);
#ifdef _WIN32
    EXPECT_EQ(DescribeCallFailure(error.call), c.windows);
#else
    EXPECT_EQ(DescribeCallFailure(error.call), c.posix);
#endif
  }
}

// What a support desk reads: the failure's own words first, so that a
// filter on them keeps working, then the code's.
TEST(LoadReport, TheDescriptionStartsWithTheFailuresOwnWords) {
  const struct {
    LoadError error;
    const char* text;
  } cases[] = {
      {{}, ""},
      {LoadFailure::kMissing, "the file is missing"},
      {LoadFailure::kUnreadable, "the file cannot be read"},
      {LoadFailure::kNoVersion, "the report has no version line"},
      {{LoadFailure::kMissing, {"open", ErrorCodes::kErrno, ENOENT}},
       "the file is missing: file not found"},
      {{LoadFailure::kUnreadable, {"CreateFileW", ErrorCodes::kWindows, 5}},
       "the file cannot be read: access denied"},
      {{LoadFailure::kUnreadable, {"CreateFileW", ErrorCodes::kWindows, 32}},
       "the file cannot be read: in use by another program"},
      {{LoadFailure::kUnreadable, {"ReadFile", ErrorCodes::kWindows, 1117}},
       "the file cannot be read: Windows error 1117"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DescribeLoadError(c.error), c.text);
  }
}

// The call is taken back when a later reading succeeds.
TEST(LoadReport, ASuccessAfterAFailureLeavesNoFailure) {
  ReportReader reader;
  LoadError error;
  reader.Read(test::FixturePath("no-such-report.txt"), &error);
  EXPECT_EQ(error.failure, LoadFailure::kMissing);
  EXPECT_TRUE(reader.Read(test::FixturePath("sample-report.txt"), &error).ok());
  EXPECT_EQ(error.failure, LoadFailure::kNone);
  EXPECT_FALSE(error.call);
}

TEST(LoadReport, NulEndsTheText) {
  const Reading r = LoadReport(test::FixturePath("nul-ends-text.txt"));
  EXPECT_EQ(r.Version(), "5");
  EXPECT_EQ(test::ListOf(r, 3), (test::Strings{"1. Codec A"}));
}

bool SameResult(const Reading& a, const Reading& b) {
  if (a.ok() != b.ok() || a.Version() != b.Version()) return false;
  for (size_t i = 0; i < kListCount; ++i) {
    if (test::ListOf(a, i) != test::ListOf(b, i)) return false;
  }
  return true;
}

// One reader keeps its buffers from one report to the next, and gives back
// those of a report over half a megabyte: whatever came before, each report
// reads as it does with a reader of its own.
TEST(ReportReader, EachReportReadsAsItDoesAlone) {
  // Over 512 KiB: version, a debug level line and many audio codecs.
  std::string big =
      "DirectX Version: Big 1 (x)\r\nDirectX Debug Levels\r\n--\r\nLevel: 1\r\n\r\n"
      "Audio Compressors:\r\n";
  for (int i = 0; big.size() <= (size_t{600} << 10); ++i) {
    big += "Codec " + std::to_string(i) + ",f2,f3,f4,codec" + std::to_string(i) + ".acm\r\n";
  }
  big += "\r\n";
  const std::string big_path = std::string(QUELMORA_BUILD_DIR "/big-report.txt");
  {
    std::ofstream out(big_path, std::ios::binary);
    out << big;
    ASSERT_TRUE(out.good());
  }
  const NativePath big_report = test::ToNativePath(big_path);
  const NativePath sample = test::FixturePath("sample-report.txt");
  const NativePath missing = test::FixturePath("no-such-report.txt");
  const NativePath no_version = test::FixturePath("no-version.txt");
  const NativePath utf16 = test::FixturePath("sample-report-utf16le.txt");
  const struct {
    const char* name;
    std::vector<NativePath> reports;
  } cases[] = {
      {"a large report, then a small one", {big_report, sample, big_report, no_version}},
      {"a failure, then a success", {missing, sample, no_version, utf16, missing, big_report}},
      {"the same small one twice", {sample, sample}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReportReader reader;
    for (size_t i = 0; i < c.reports.size(); ++i) {
      SCOPED_TRACE(i);
      const Reading alone = LoadReport(c.reports[i]);
      EXPECT_TRUE(SameResult(reader.Read(c.reports[i]), alone));
    }
  }
  EXPECT_EQ(LoadReport(big_report).Version(), "Big 1");
  EXPECT_GT(ListLines(LoadReport(big_report), 4).size(), 10000u);
  std::remove(big_path.c_str());
}

std::vector<std::string> FlatFacts(const Reading& reading) {
  std::vector<std::string> flat;
  for (size_t s = 0; s < kFactSectionCount; ++s) {
    const FactSectionId id{static_cast<std::uint8_t>(s)};
    flat.push_back(reading.Found(id) ? "found" : "not found");
    for (size_t i = 0; i < reading.Objects(id); ++i) {
      const ObjectView object = reading.Object(id, i);
      flat.push_back("object");
      for (size_t f = 0; f < object.size(); ++f) {
        flat.emplace_back(object.Label(f));
        flat.emplace_back(object.Value(f));
      }
    }
  }
  return flat;
}

// Without its mark: each unit as two bytes, low byte first.
std::string Utf16Le(std::u16string_view text) {
  return test::Utf16LeWithMark(text).substr(2);
}

std::string Widen(std::string_view ascii) {
  return Utf16Le(std::u16string(ascii.begin(), ascii.end()));
}

// A report file is read a piece at a time. Wherever the first piece ends,
// inside a CR LF, a line, a character of several bytes or a surrogate
// pair, the file reads as its bytes do all at once.
TEST(ReportReader, APieceMayEndAnywhere) {
  const struct {
    const char* name;
    CodePageChoice code_page;
    bool utf16;
    const char* language;
    std::string entry;  // repeated across the end of the first piece
  } cases[] = {
      {"Windows-1252, every line end", CodePageChoice::Fixed(1252), false, "English",
       "Codec \xE9t\xE9,x: \x80\r\nCodec \xFC\nCodec \xA0\xFF\r"},
      {"Shift-JIS, a trail byte 0x5C", CodePageChoice::Auto(), false, "Japanese",
       "Codec \x93\xFA\x96\x7B,\x95\x5C: \xB1\r\n"},
      {"UTF-8 without a mark, read twice", CodePageChoice::Auto(), false, "English",
       "Codec \xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80: v\r\n"},
      {"UTF-16 with its mark, a surrogate pair", CodePageChoice::Auto(), true, "English",
       Utf16Le(u"Codec \u00E9 \U0001F600: v\r\n")},
  };
  const std::string path = std::string(QUELMORA_BUILD_DIR "/piece-report.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto encode = [&](std::string_view ascii) {
      return c.utf16 ? Widen(ascii) : std::string(ascii);
    };
    const size_t unit = c.utf16 ? 2 : 1;
    ReportReader reader(c.code_page);
    // Each step moves the entries one unit further past the piece's end.
    for (size_t pad = 0; pad < c.entry.size(); pad += unit) {
      SCOPED_TRACE(pad / unit);
      std::string bytes = c.utf16 ? "\xFF\xFE" : "";
      bytes += encode(std::string("DirectX Version: Pieces 1 (x)\r\nLanguage: ") + c.language +
                      " (Regional Setting: " + c.language + ")\r\nFiller: " +
                      std::string(pad / unit, 'x') + "\r\nAudio Compressors:\r\n");
      while (bytes.size() < kReportPieceBytes + 2 * c.entry.size()) bytes += c.entry;
      bytes += encode("\r\n");
      {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        ASSERT_TRUE(out.good());
      }
      const Reading whole = InterpretReportBytes(bytes, c.code_page);
      ASSERT_TRUE(whole.ok());
      ASSERT_GT(ListLines(whole, 4).size(), 1000u);
      const Reading pieces = reader.Read(test::ToNativePath(path));
      EXPECT_TRUE(SameResult(pieces, whole));
      EXPECT_EQ(FlatFacts(pieces), FlatFacts(whole));
    }
  }
  std::remove(path.c_str());
}

// Each report of a file is handed on as it ends, with its place in the
// file; a file that gives no report still gives one reading, with why.
TEST(ReportReader, ReadEachHandsOnEveryReportWithItsPlace) {
  const std::string one = test::ReadFixture("diff-before-update.txt");
  ASSERT_FALSE(one.empty());
  const std::string path = std::string(QUELMORA_BUILD_DIR "/each-report.txt");
  {
    std::ofstream out(path, std::ios::binary);
    out << one << one << one;
    ASSERT_TRUE(out.good());
  }
  const struct {
    const char* name;
    NativePath path;
    std::vector<std::string> handed;  // "number/several version|why"
  } cases[] = {
      {"three reports in one file",
       test::ToNativePath(path),
       {"1/1 DirectX 12|", "2/1 DirectX 12|", "3/1 DirectX 12|"}},
      {"one report", test::FixturePath("diff-before-update.txt"), {"1/0 DirectX 12|"}},
      {"no version line",
       test::FixturePath("no-version.txt"),
       {"1/0 |the report has no version line"}},
      {"a missing file",
       test::FixturePath("no-such-report.txt"),
       {"1/0 |the file is missing: file not found"}},
      {"an empty file", test::FixturePath("empty.txt"), {"1/0 |the file holds no text"}},
  };
  ReportReader reader;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> handed;
    reader.ReadEach(c.path, [&](Reading&& reading, ReportPlace place, const LoadError& error) {
      handed.push_back(std::to_string(place.number) + "/" + (place.several ? "1" : "0") + " " +
                       std::string(reading.Version()) + "|" + DescribeLoadError(error));
    });
    EXPECT_EQ(handed, c.handed);
  }
  std::remove(path.c_str());
}

#ifndef _WIN32
TEST(LoadReport, UnmarkedReportIsWindows1252) {
  EXPECT_EQ(LoadReport(test::FixturePath("ansi-1252.txt")).Version(),
            "Build \u20ac\u0081\u008d\u008f\u0090\u009d\u0178\u00ae");
}
#endif

}  // namespace
}  // namespace quelmora
