// The reading's own model: its text in an arena of blocks that never move,
// its labels kept once, the facts' labels numbered as the report repeats
// them, what it derives computed once when a report ends, and the text of
// a UTF-16 report kept exactly, lone surrogates and all.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "report/encoding/text_convert.h"
#include "report/load_report.h"
#include "report/meaning/error_reports.h"
#include "report/meaning/report_dates.h"
#include "report/meaning/sizes.h"
#include "report/model/label_table.h"
#include "report/model/reading_writer.h"
#include "report/model/text_arena.h"
#include "report/report_stream.h"
#include "tests/report/test_support.h"
#include "tests/tools/tools_test_support.h"
#include "tools/diff_format.h"
#include "tools/summary_format.h"

namespace quelmora {
namespace {

// A text of `size` bytes unlike those of other numbers: its number at its
// start, a letter of its own after it, another at its end.
std::string TextNumbered(size_t number, size_t size) {
  std::string text(size, static_cast<char>('a' + number % 26));
  const std::string digits = std::to_string(number);
  text.replace(0, std::min(size, digits.size()), digits.substr(0, size));
  if (size > digits.size()) text.back() = static_cast<char>('A' + number % 26);
  return text;
}

// Appends a text of each size in turn, `rounds` times, and checks that
// every span reads back as written once all are written.
struct Written {
  std::vector<Span> spans;
  std::vector<std::string> texts;
  size_t bytes = 0;
};

void ExpectEveryTextReadsBack(const TextArena& arena, const Written& written) {
  for (size_t i = 0; i < written.spans.size(); ++i) {
    ASSERT_EQ(arena.View(written.spans[i]), written.texts[i]) << "span " << i;
  }
}

TEST(TextArena, SpansOfEverySizeStayReadableAcrossBlocks) {
  const struct {
    const char* name;
    std::vector<size_t> sizes;
    size_t rounds;
  } cases[] = {
      {"small spans over many small blocks, then large ones", {1, 7, 100, 1000}, 3000},
      {"spans the size of a slot or a block, and around it",
       {kArenaSlotBytes - 1, kArenaSlotBytes, kArenaSlotBytes + 1, kSmallArenaBlockBytes - 1,
        kSmallArenaBlockBytes, kSmallArenaBlockBytes + 1, 1},
       3},
      {"spans larger than a large block",
       {kLargeArenaBlockBytes + 1, 3, 2 * kLargeArenaBlockBytes, 1},
       2},
      {"empty spans between others", {0, 5, 0, 0, 9}, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextArena arena;
    TextArena::Writer writer(arena);
    Written written;
    for (size_t round = 0; round < c.rounds; ++round) {
      for (const size_t size : c.sizes) {
        written.texts.push_back(TextNumbered(written.texts.size(), size));
        const Span span = writer.Append(written.texts.back());
        EXPECT_EQ(span.size, size);
        // One writer's spans follow each other, and never overlap.
        if (!span.empty() && !written.spans.empty()) {
          const Span& before = written.spans.back();
          EXPECT_GE(span.at, before.at + before.size);
        }
        written.spans.push_back(span);
        written.bytes += size;
      }
    }
    ExpectEveryTextReadsBack(arena, written);
    EXPECT_GE(arena.held(), written.bytes);
    // No block much larger than what it holds.
    EXPECT_LE(arena.held(), 2 * written.bytes + 2 * kLargeArenaBlockBytes);
    // Moved, the arena's spans are its spans still.
    TextArena moved = std::move(arena);
    ExpectEveryTextReadsBack(moved, written);
    EXPECT_EQ(arena.held(), 0u);
  }
}

// A report of a few kilobytes takes one small block.
TEST(TextArena, ASmallTextTakesOneSmallBlock) {
  TextArena arena;
  EXPECT_EQ(arena.held(), 0u);
  TextArena::Writer writer(arena);
  const Span span = writer.Append("DirectX 12");
  for (int i = 0; i < 100; ++i) writer.Append("Card name: Card A");
  EXPECT_EQ(arena.View(span), "DirectX 12");
  EXPECT_EQ(arena.held(), kSmallArenaBlockBytes);
}

// Two writers of one arena (the reading's values, and all it writes once)
// fill blocks of their own, and each one's spans are the arena's.
TEST(TextArena, TwoWritersInterleaved) {
  TextArena arena;
  TextArena::Writer labels(arena);
  TextArena::Writer values(arena);
  Written written;
  for (size_t i = 0; i < 20000; ++i) {
    TextArena::Writer& writer = i % 3 == 0 ? labels : values;
    written.texts.push_back(TextNumbered(i, 1 + (i * 37) % 300));
    written.spans.push_back(writer.Append(written.texts.back()));
  }
  ExpectEveryTextReadsBack(arena, written);
}

TEST(TextArena, ReserveAndCommitKeepOnlyWhatIsCommitted) {
  TextArena arena;
  TextArena::Writer writer(arena);
  char* room = writer.Reserve(100);
  std::fill(room, room + 100, 'x');
  std::copy_n("kept", 4, room);
  const Span kept = writer.Commit(4);
  const Span next = writer.Append("next");
  EXPECT_EQ(arena.View(kept), "kept");
  EXPECT_EQ(arena.View(next), "next");
  EXPECT_EQ(next.at, kept.at + 4) << "what was reserved and not committed is room again";
  // Room larger than a block comes whole.
  room = writer.Reserve(kSmallArenaBlockBytes * 3);
  std::fill(room, room + kSmallArenaBlockBytes * 3, 'y');
  const Span large = writer.Commit(kSmallArenaBlockBytes * 3);
  EXPECT_EQ(arena.View(large), std::string(kSmallArenaBlockBytes * 3, 'y'));
  EXPECT_EQ(arena.View(kept), "kept");
}

// The last span grows where it lies while its block has room; one that
// outgrows its block moves once, whole, to a fresh one, and every other
// span stays where it was.
TEST(TextArena, ExtendGrowsTheLastSpanInPlaceOrMovesItWhole) {
  const struct {
    const char* name;
    size_t first;
    std::vector<size_t> more;
    bool moves;
  } cases[] = {
      {"room in its block: in place", 10, {5, 5, 100}, false},
      {"extended by nothing", 10, {0}, false},
      {"an empty span becomes the text", 0, {3, 4}, false},
      {"outgrows its block", kSmallArenaBlockBytes - 100, {50, 60}, true},
      {"outgrows a block at once", 10, {kSmallArenaBlockBytes}, true},
      {"grows past a large block", 10, {kLargeArenaBlockBytes, kLargeArenaBlockBytes}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextArena arena;
    TextArena::Writer writer(arena);
    TextArena::Writer other(arena);
    const Span before = writer.Append("before");
    const Span elsewhere = other.Append("elsewhere");
    std::string expected = TextNumbered(1, c.first);
    Span last = writer.Append(expected);
    const Span at_first = last;
    for (size_t i = 0; i < c.more.size(); ++i) {
      const std::string more = TextNumbered(i + 2, c.more[i]);
      writer.Extend(last, more);
      expected += more;
      ASSERT_EQ(arena.View(last), expected);
    }
    EXPECT_EQ(last.size, expected.size());
    if (c.first > 0) {
      EXPECT_EQ(last.at != at_first.at, c.moves);
    }
    EXPECT_EQ(arena.View(before), "before");
    EXPECT_EQ(arena.View(elsewhere), "elsewhere");
    // The writer goes on after the span, wherever it went.
    const Span after = writer.Append("after");
    EXPECT_EQ(arena.View(after), "after");
    EXPECT_EQ(arena.View(last), expected);
  }
}

// A value of many lines (a hostile report's ten megabytes of one value)
// grows in steps that at least double: it moves a few times, never once a
// line, and is read back whole.
TEST(TextArena, AValueOfManyLinesMovesSeldom) {
  TextArena arena;
  TextArena::Writer writer(arena);
  TextArena::Writer labels(arena);
  std::vector<Span> label_spans;
  Span value = writer.Append("first line");
  std::string expected = "first line";
  size_t moves = 0;
  constexpr size_t kLines = 40000;
  for (size_t i = 0; i < kLines; ++i) {
    const std::string line = "\n" + TextNumbered(i, 999);
    const std::uint32_t at = value.at;
    writer.Extend(value, line);
    expected += line;
    if (value.at != at) ++moves;
    if (i % 1000 == 0) label_spans.push_back(labels.Append(TextNumbered(i, 20)));
  }
  EXPECT_EQ(arena.View(value), expected);
  // From a small block to a large one, then each time to one twice as
  // large as what it holds.
  size_t bound = 2;
  for (size_t room = kLargeArenaBlockBytes; room < expected.size(); room *= 2) ++bound;
  EXPECT_LE(moves, bound) << expected.size() << " bytes";
  EXPECT_GE(moves, 1u);
  for (size_t i = 0; i < label_spans.size(); ++i) {
    EXPECT_EQ(arena.View(label_spans[i]), TextNumbered(i * 1000, 20));
  }
}

// Offsets are 32-bit: an arena that would grow past them refuses with a
// clear error and stays as it was, rather than wrapping onto its own start.
// Shown with blocks that are mapped and never touched.
TEST(TextArena, ThirtyTwoBitOffsetsEndInALengthError) {
  if (sizeof(size_t) < 8) GTEST_SKIP() << "a 32-bit process has no room for 4 GiB of text";
  try {
    TextArena arena;
    TextArena::Writer writer(arena);
    const Span first = writer.Append("first");
    writer.Reserve(size_t{3} << 30);
    writer.Commit(size_t{3} << 30);
    writer.Reserve((size_t{1} << 30) - (size_t{8} << 20));
    writer.Commit((size_t{1} << 30) - (size_t{8} << 20));
    const Span near_the_end = writer.Append("near the end");
    EXPECT_GT(near_the_end.at, UINT32_MAX - (size_t{8} << 20));
    EXPECT_EQ(arena.View(near_the_end), "near the end");
    EXPECT_EQ(arena.View(first), "first");
    const size_t held = arena.held();
    EXPECT_THROW(writer.Reserve(size_t{16} << 20), std::length_error);
    Span grown = near_the_end;
    EXPECT_THROW(writer.Extend(grown, std::string(size_t{16} << 20, 'x')), std::length_error);
    EXPECT_EQ(arena.held(), held);
    EXPECT_EQ(arena.View(first), "first");
    EXPECT_EQ(arena.View(near_the_end), "near the end");
    // What still fits where the writer is goes on.
    const Span after = writer.Append("after");
    EXPECT_EQ(arena.View(after), "after");
  } catch (const std::bad_alloc&) {
    GTEST_SKIP() << "the system would not map 4 GiB";
  }
}

TEST(LabelTable, EachLabelOnceAndFoundByItsBytes) {
  const std::string_view labels[] = {
      "Card name", "Card name ", "card name", "",       "Имя события", "Nom d’événement",
      "P1",        "P1\xC2\xA0", "Driver #2", "Driver", "record",      "depth",
  };
  TextArena arena;
  TextArena::Writer writer(arena);
  LabelTable table;
  EXPECT_EQ(table.Find("Card name", arena), kNoLabel) << "an empty table holds none";
  for (size_t i = 0; i < std::size(labels); ++i) {
    SCOPED_TRACE(labels[i]);
    EXPECT_EQ(table.Intern(labels[i], writer), i) << "numbers in the order labels come";
  }
  for (int again = 0; again < 2; ++again) {
    for (size_t i = 0; i < std::size(labels); ++i) {
      SCOPED_TRACE(labels[i]);
      EXPECT_EQ(table.Intern(labels[i], writer), i);
      EXPECT_EQ(table.Find(labels[i], arena), i);
      EXPECT_EQ(arena.View(table[static_cast<LabelId>(i)]), labels[i]);
    }
  }
  EXPECT_EQ(table.size(), std::size(labels));
  for (const std::string_view unknown : {"Card", "Card name  ", "Card nam", "P1 ", "Driver #3"}) {
    EXPECT_EQ(table.Find(unknown, arena), kNoLabel) << unknown;
  }
}

// A table grows past its first room many times over: every label keeps
// its number and its text, and is found again.
TEST(LabelTable, GrowsPastManyLabels) {
  TextArena arena;
  TextArena::Writer writer(arena);
  LabelTable table;
  constexpr size_t kLabels = 100000;
  auto label = [](size_t i) { return "Label " + std::to_string(i) + (i % 7 == 0 ? " #2" : ""); };
  for (size_t i = 0; i < kLabels; ++i) {
    ASSERT_EQ(table.Intern(label(i), writer), i);
    // Earlier labels are found while the table grows.
    if (i % 1000 == 999) {
      ASSERT_EQ(table.Find(label(i / 2), arena), i / 2);
    }
  }
  EXPECT_EQ(table.size(), kLabels);
  for (size_t i = 0; i < kLabels; ++i) {
    ASSERT_EQ(table.Find(label(i), arena), i);
    ASSERT_EQ(arena.View(table[static_cast<LabelId>(i)]), label(i));
  }
  EXPECT_EQ(table.Intern(label(kLabels / 3), writer), kLabels / 3);
  EXPECT_EQ(table.size(), kLabels);
  EXPECT_EQ(table.Find("Label " + std::to_string(kLabels), arena), kNoLabel);
}

// What a reader of a section does to the reading, step by step.
struct Step {
  enum Kind { kBegin, kAdd, kReserve, kContinue, kContinueNotAfterNothing } kind;
  FactSectionId section = FactSectionId::kSystem;
  std::string_view label = {};
  std::string_view value = {};
};

// Every object of every section as "key[i] label=value|label=value", a
// line feed in a value as "/".
std::vector<std::string> ObjectsOf(const Reading& reading) {
  std::vector<std::string> listed;
  for (size_t s = 0; s < kFactSectionCount; ++s) {
    const FactSectionId id{static_cast<std::uint8_t>(s)};
    const test::Strings objects = test::ObjectLines(reading, id);
    for (size_t i = 0; i < objects.size(); ++i) {
      listed.push_back(std::string(FactSection(id).key) + "[" + std::to_string(i) + "] " +
                       objects[i]);
    }
  }
  return listed;
}

void WriteSteps(ReadingWriter& writer, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::kBegin:
        writer.MarkFound(step.section);
        writer.BeginObject(step.section);
        break;
      case Step::kAdd:
        writer.AddFact(step.section, step.label, step.value);
        break;
      case Step::kReserve:
        writer.ReserveLabel(step.section, step.label);
        break;
      case Step::kContinue:
        writer.ContinueFact(step.value);
        break;
      case Step::kContinueNotAfterNothing:
        writer.ContinueFact(step.value, ReadingWriter::Joined::kNotAfterNothing);
        break;
    }
  }
}

TEST(ReadingWriter, LabelsAnObjectRepeatsAreNumbered) {
  constexpr FactSectionId kCards = FactSectionId::kDisplayDevices;
  constexpr FactSectionId kUsb = FactSectionId::kUsbDevices;
  constexpr FactSectionId kNotes = FactSectionId::kNotes;
  const Step begin{Step::kBegin, kCards};
  const struct {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> objects;
  } cases[] = {
      {"the first value keeps the label, the others are numbered from 2",
       {begin,
        {Step::kAdd, kCards, "Driver", "a"},
        {Step::kAdd, kCards, "Driver", "b"},
        {Step::kAdd, kCards, "Driver", "c"}},
       {"display_devices[0] Driver=a|Driver #2=b|Driver #3=c"}},
      {"a number the report uses itself is passed over",
       {begin,
        {Step::kAdd, kCards, "Driver", "a"},
        {Step::kAdd, kCards, "Driver #2", "literal"},
        {Step::kAdd, kCards, "Driver", "b"}},
       {"display_devices[0] Driver=a|Driver #2=literal|Driver #3=b"}},
      {"a numbered name that comes after its number is taken",
       {begin,
        {Step::kAdd, kCards, "Driver", "a"},
        {Step::kAdd, kCards, "Driver", "b"},
        {Step::kAdd, kCards, "Driver #2", "c"}},
       {"display_devices[0] Driver=a|Driver #2=b|Driver #2 #2=c"}},
      {"the empty label is numbered without a space",
       {begin, {Step::kAdd, kCards, "", "a"}, {Step::kAdd, kCards, "", "b"}},
       {"display_devices[0] =a|#2=b"}},
      {"a label of our own numbers the report's",
       {{Step::kBegin, kUsb},
        {Step::kAdd, kUsb, "name", "Hub"},
        {Step::kReserve, kUsb, "depth"},
        {Step::kAdd, kUsb, "depth", "007"},
        {Step::kAdd, kUsb, "name", "again"}},
       {"usb_devices[0] name=Hub|depth #2=007|name #2=again"}},
      {"another object starts afresh",
       {begin,
        {Step::kAdd, kCards, "Driver", "a"},
        begin,
        {Step::kAdd, kCards, "Driver", "b"},
        {Step::kAdd, kCards, "Driver", "c"}},
       {"display_devices[0] Driver=a", "display_devices[1] Driver=b|Driver #2=c"}},
      {"another section's objects are theirs",
       {{Step::kBegin, kNotes},
        {Step::kAdd, kNotes, "Tab", "a"},
        begin,
        {Step::kAdd, kCards, "Tab", "b"}},
       {"notes[0] Tab=a", "display_devices[0] Tab=b"}},
      {"a continued value",
       {begin,
        {Step::kAdd, kCards, "Description", "SAMSUNG"},
        {Step::kContinue, kCards, {}, "(HD Audio)"},
        {Step::kContinue, kCards, {}, ""},
        {Step::kAdd, kCards, "Type", "WDM"}},
       {"display_devices[0] Description=SAMSUNG/(HD Audio)/|Type=WDM"}},
      {"a list below a label that ends its line",
       {begin,
        {Step::kAdd, kCards, "Attached files", ""},
        {Step::kContinueNotAfterNothing, kCards, {}, "a.xml"},
        {Step::kContinueNotAfterNothing, kCards, {}, "b.txt"},
        {Step::kAdd, kCards, "Empty", ""},
        {Step::kContinue, kCards, {}, "x"}},
       {"display_devices[0] Attached files=a.xml/b.txt|Empty=/x"}},
  };
  ReadingWriter writer;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSteps(writer, c.steps);
    // Each case a reading of its own: the writer starts anew.
    const Reading reading = writer.Finish();
    EXPECT_EQ(ObjectsOf(reading), c.objects);
  }
}

// A value that continues over many lines, written among others' facts,
// stays one value.
TEST(ReadingWriter, AValueContinuedOverManyLinesStaysWhole) {
  ReadingWriter writer;
  writer.BeginObject(FactSectionId::kSystem);
  writer.AddFact(FactSectionId::kSystem, "Before", "b");
  writer.AddFact(FactSectionId::kSystem, "Long", "0");
  std::string expected = "0";
  for (int i = 1; i < 20000; ++i) {
    const std::string line = TextNumbered(static_cast<size_t>(i), 100);
    writer.ContinueFact(line);
    expected += "\n" + line;
  }
  writer.AddListLine(0, "a list line between");
  writer.AddFact(FactSectionId::kSystem, "After", "a");
  const Reading reading = writer.Finish();
  const ObjectView system = reading.Object(FactSectionId::kSystem, 0);
  EXPECT_EQ(system.Find("Before"), "b");
  EXPECT_EQ(system.Find("Long"), expected);
  EXPECT_EQ(system.Find("After"), "a");
  EXPECT_EQ(test::ListOf(reading, 0), (test::Strings{"a list line between"}));
}

// What the reading derived from a report, one line per field: the
// report's time, each device's driver date, each size in GB, each USB
// device's depth, each error report's own keys.
std::vector<std::string> DerivedOf(const Reading& reading) {
  std::vector<std::string> listed;
  listed.push_back("report_time=" + IsoTime(reading.report_time));
  for (size_t s = 0; s < kFactSectionCount; ++s) {
    const FactSectionId id{static_cast<std::uint8_t>(s)};
    const ReportSection& row = FactSection(id);
    const SectionFacts& section = reading.Facts(id);
    auto name = [&](size_t i) { return std::string(row.key) + "[" + std::to_string(i) + "] "; };
    for (size_t i = 0; i < section.driver_dates.size(); ++i) {
      listed.push_back(name(i) + "date=" + IsoDate(section.driver_dates[i]));
    }
    size_t sizes = 0;
    while (sizes < row.size_labels.size() && !row.size_labels[sizes].empty()) ++sizes;
    for (size_t k = 0; k < section.sizes.size(); ++k) {
      listed.push_back(name(k / sizes) + std::string(row.size_labels[k % sizes]) + "=" +
                       std::string(reading.Text(section.sizes[k])));
    }
    for (size_t i = 0; i < section.usb_depths.size(); ++i) {
      const std::uint64_t depth = section.usb_depths[i];
      listed.push_back(name(i) + "depth=" +
                       (depth == SectionFacts::kNoUsbDepth ? "none" : std::to_string(depth)));
    }
    for (size_t i = 0; i < section.error_reports.size(); ++i) {
      const ErrorReportFields& report = section.error_reports[i];
      std::string p;
      size_t last = report.p.size();
      while (last > 0 && report.p[last - 1].empty()) --last;
      for (size_t k = 0; k < last; ++k)
        p += (k > 0 ? "|" : "") + std::string(reading.Text(report.p[k]));
      std::string names;
      if (report.names) {
        for (const std::string_view n : *report.names) {
          if (!n.empty()) names += (names.empty() ? "" : ",") + std::string(n);
        }
      }
      listed.push_back(name(i) + "record=" + std::string(reading.Text(report.record)) +
                       " event=" + std::string(reading.Text(report.event)) +
                       " kind=" + std::string(EventKindKey(report.kind)) +
                       " type=" + std::string(reading.Text(report.type)) + " p=" + p +
                       " names=" + names + " words=" + std::string(reading.Text(report.words)));
    }
  }
  return listed;
}

const char* const kCrashNames =
    "application,application_version,application_timestamp,module,module_version,"
    "module_timestamp,exception_code,offset";

TEST(DerivedValues, ComputedOnceFromTheSectionsOfAReport) {
  const std::string system =
      test::Section("System Information", "Time of this report: 9/24/2024, 07:59:11\n");
  const std::string windows_10 = test::Section(
      "System Information",
      "Time of this report: 9/24/2024, 07:59:11\nDxDiag Version: 10.00.22621.3527 64bit Unicode\n");
  const struct {
    const char* name;
    std::string report;
    std::vector<std::string> derived;
  } cases[] = {
      {"nothing to derive", "DirectX Version: 12\n", {"report_time="}},
      {"the report's time", system, {"report_time=2024-09-24T07:59:11"}},
      {"a time that is no time",
       test::Section("System Information", "Time of this report: 24.09.2024 07:59\n"),
       {"report_time="}},
      {"driver dates, settled by another date of the report",
       windows_10 +
           test::Section("Display Devices",
                         "Card name: A\nDriver Date/Size: 06/05/2024 21:00:00, 1 bytes\n\n"
                         "Card name: B\n") +
           test::Section("Sound Devices",
                         "Description: S\nDriver Date/Size: 21/02/2023 21:00:00, 2 bytes\n") +
           test::Section("Sound Capture Devices",
                         "Description: M\nDate and Size: 2022/6/23, 3 bytes\n") +
           test::Section("Video Capture Devices",
                         "FriendlyName: Cam\nDriverDateEnglish: 6/5/2024 00:00:00\n"),
       {"report_time=2024-09-24T07:59:11", "display_devices[0] date=2024-05-06",
        "display_devices[1] date=", "sound_devices[0] date=2023-02-21",
        "sound_capture_devices[0] date=2022-06-23", "video_capture_devices[0] date=2024-06-05"}},
      {"driver dates that disagree settle nothing",
       test::Section(
           "Display Devices",
           "Card name: A\nDriver Date/Size: 06/05/2024\n\nCard name: B\n"
           "Driver Date/Size: 21/02/2023\n\nCard name: C\nDriver Date/Size: 02/21/2023\n"),
       {"report_time=", "display_devices[0] date=", "display_devices[1] date=",
        "display_devices[2] date="}},
      {"sizes in GB",
       test::Section(
           "Disk & DVD/CD-ROM Drives",
           "Drive: C:\nFree Space: 205.9 GB\nTotal Space: 2.0 TB\n\n"
           "Drive: D:\nModel: DVD\n\nDrive: E:\nFree Space: 512.0 MB\nTotal Space: 1,5 GB\n"),
       {"report_time=", "drives[0] date=", "drives[1] date=", "drives[2] date=",
        "drives[0] Free Space=205.9", "drives[0] Total Space=2048.0", "drives[1] Free Space=",
        "drives[1] Total Space=", "drives[2] Free Space=0.5", "drives[2] Total Space="}},
      {"the depth of each USB device",
       test::Section(
           "USB Devices",
           "depth: Internal\n+ Root Hub\n| Vendor/Product ID: 0x8086, 0x7A60\n"
           "+-+ Hub\n| +-+ Mouse\n| | | Location: Port_#0003\n| +-+ Pad\n+ Second Root\n"),
       {"report_time=", "usb_devices[0] date=", "usb_devices[1] date=", "usb_devices[2] date=",
        "usb_devices[3] date=", "usb_devices[4] date=", "usb_devices[5] date=",
        "usb_devices[0] depth=none", "usb_devices[1] depth=0", "usb_devices[2] depth=1",
        "usb_devices[3] depth=2", "usb_devices[4] depth=2", "usb_devices[5] depth=0"}},
      {"each error report's own keys",
       test::Section(
           "Diagnostics",
           "Windows Error Reporting:\n"
           "+++ WER0 +++:\nFault bucket 123, type 4\nEvent Name: APPCRASH\nP1: Game.exe\n"
           "P2: 1.0\nP3: 5bec63f1\nP4: a.dll\nP5: 2.0\nP6: 5c\nP7: c0000005\nP8: 00000001\n"
           "P9: \nP10: \n"
           "+++ WER1 +++:\nNo Data\n"
           "+++ WER2 +++:\nFault bucket 7, type 5\nEvent Name: LiveKernelEvent\nP1: 141\n"
           "P2: ffff\n"
           "+++ WER3 +++:\nFault bucket 8, type 0\nEvent Name: "
           "StoreAgentScanForUpdatesFailure0\nP1: Update;\n"
           "+++ WER4 +++:\nFault bucket 9, type 1\nEvent Name: AppHangB1\nP1: Slow.exe\n"
           "P2: 2.1\nP3: 5c00\nP4: 1234\nP5: 128\n"),
       {"report_time=",
        std::string("error_reports[0] record=WER0 event=APPCRASH kind=crash type=4 "
                    "p=Game.exe|1.0|5bec63f1|a.dll|2.0|5c|c0000005|00000001 names=") +
            kCrashNames + " words=APPCRASH Game.exe in a.dll (c0000005)",
        "error_reports[1] record=WER1 event= kind=other type= p= names= words=",
        "error_reports[2] record=WER2 event=LiveKernelEvent kind=kernel type=5 p=141|ffff "
        "names=code,parameter_1,parameter_2,parameter_3,parameter_4,os_version,service_pack,"
        "product words=LiveKernelEvent 141",
        "error_reports[3] record=WER3 event=StoreAgentScanForUpdatesFailure0 kind=other type=0 "
        "p=Update; names= words=StoreAgentScanForUpdatesFailure0",
        "error_reports[4] record=WER4 event=AppHangB1 kind=hang type=1 "
        "p=Slow.exe|2.1|5c00|1234|128 names=application,application_version,"
        "application_timestamp,hang_signature,hang_type words=AppHangB1 Slow.exe"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DerivedOf(InterpretReportBytes(c.report)), c.derived);
  }
}

// Each report of a file derives its own values: those of the first are
// not the second's.
TEST(DerivedValues, EachReportOfAFileHasItsOwn) {
  const std::string first =
      test::Section("System Information", "Time of this report: 9/24/2024, 07:59:11\n") +
      test::Section("Disk & DVD/CD-ROM Drives", "Drive: C:\nFree Space: 1.0 GB\n");
  const std::string second =
      test::Section("System Information", "Time of this report: 1/2/2025, 10:00:00\n") +
      test::Section("Disk & DVD/CD-ROM Drives", "Drive: D:\nFree Space: 2.0 GB\n\nDrive: E:\n");
  const std::vector<Reading> readings = InterpretReportsInBytes(first + second);
  ASSERT_EQ(readings.size(), 2u);
  EXPECT_EQ(DerivedOf(readings[0]),
            (std::vector<std::string>{"report_time=2024-09-24T07:59:11", "drives[0] date=",
                                      "drives[0] Free Space=1.0", "drives[0] Total Space="}));
  EXPECT_EQ(DerivedOf(readings[1]),
            (std::vector<std::string>{
                "report_time=2025-01-02T10:00:00",
                "drives[0] date=", "drives[1] date=", "drives[0] Free Space=2.0",
                "drives[0] Total Space=", "drives[1] Free Space=", "drives[1] Total Space="}));
}

// On every real report, what the reading derived is what the readers of
// dates, sizes and error reports make of its facts.
TEST(DerivedValues, TheReadingsFieldsAreTheReadersOnEveryRealReport) {
  const std::string dir = QUELMORA_SHARED_REPORTS_DIR;
  const std::string index = test::BytesOf(dir + "/MANIFEST.tsv");
  if (index.empty()) GTEST_SKIP() << "no real reports at " << dir;
  size_t read = 0;
  for (size_t line = index.find('\n'); line != std::string::npos && line + 1 < index.size();
       line = index.find('\n', line + 1)) {
    const std::string file = index.substr(line + 1, index.find('\t', line + 1) - line - 1);
    const std::string bytes = test::RealReportBytes(file);
    if (bytes.empty()) continue;
    SCOPED_TRACE(file);
    ++read;
    const Reading reading = InterpretReportBytes(bytes, CodePageChoice::Auto());
    const DriverDates dates(reading);
    for (size_t s = 0; s < kFactSectionCount; ++s) {
      const FactSectionId id{static_cast<std::uint8_t>(s)};
      const ReportSection& row = FactSection(id);
      const SectionFacts& section = reading.Facts(id);
      const size_t objects = reading.Objects(id);
      if (!row.date_labels.front().empty()) {
        ASSERT_EQ(section.driver_dates.size(), objects);
        for (size_t i = 0; i < objects; ++i) {
          EXPECT_EQ(IsoDate(section.driver_dates[i]), IsoDate(dates.Of(id, reading.Object(id, i))));
        }
      }
      if (!row.size_labels.front().empty()) {
        ASSERT_EQ(section.sizes.size() % std::max<size_t>(objects, 1), 0u);
        const size_t per_object = objects == 0 ? 0 : section.sizes.size() / objects;
        for (size_t i = 0; i < objects; ++i) {
          for (size_t k = 0; k < per_object; ++k) {
            const auto value = reading.Object(id, i).Find(row.size_labels[k]);
            EXPECT_EQ(reading.Text(section.sizes[i * per_object + k]),
                      value ? GigabytesOf(*value) : "");
          }
        }
      }
      if (row.shape == SectionShape::kErrorReports) {
        ASSERT_EQ(section.error_reports.size(), objects);
        for (size_t i = 0; i < objects; ++i) {
          const ErrorReportFields direct = ErrorReportOf(reading.Object(id, i));
          const ErrorReportFields& derived = section.error_reports[i];
          EXPECT_EQ(reading.Text(derived.event), reading.Text(direct.event));
          EXPECT_EQ(derived.kind, direct.kind);
          EXPECT_EQ(derived.names, direct.names);
          for (size_t k = 0; k < direct.p.size(); ++k) {
            EXPECT_EQ(reading.Text(derived.p[k]), reading.Text(direct.p[k]));
          }
          EXPECT_EQ(reading.Text(derived.words), DescribeErrorReport(direct, reading));
        }
      }
      if (row.shape == SectionShape::kUsbTree) {
        EXPECT_EQ(section.usb_depths.size(), objects);
      }
    }
    if (reading.Objects(FactSectionId::kSystem) > 0) {
      const auto time = reading.Object(FactSectionId::kSystem, 0).Find("Time of this report");
      EXPECT_EQ(IsoTime(reading.report_time), IsoTime(ReadReportTime(time.value_or(""))));
    }
  }
  EXPECT_GT(read, 0u);
}

// An output that shows no facts reads none: the sections are found, and
// nothing is derived from bodies never read.
TEST(DerivedValues, NoneWhereNoFactIsRead) {
  const std::string report =
      "DirectX Version: 12\n" +
      test::Section("System Information", "Time of this report: 9/24/2024, 07:59:11\n") +
      test::Section("Disk & DVD/CD-ROM Drives", "Drive: C:\nFree Space: 1.0 GB\n");
  for (const bool read : {true, false}) {
    SCOPED_TRACE(read);
    const FactSectionSet read_facts = read ? FactSectionSet::All() : FactSectionSet::None();
    CodePageDecoder code_pages;
    std::vector<Reading> readings;
    ReportStream stream(
        TextEncoding{}, code_pages, FileKind{}, read_facts,
        [&](Reading&& reading, ReportPlace) { readings.push_back(std::move(reading)); });
    stream.Feed(report);
    stream.Finish();
    ASSERT_EQ(readings.size(), 1u);
    const Reading& reading = readings.front();
    EXPECT_EQ(reading.Version(), "12");
    EXPECT_TRUE(reading.Found(FactSectionId::kDrives));
    EXPECT_EQ(DerivedOf(reading),
              read ? (std::vector<std::string>{"report_time=2024-09-24T07:59:11",
                                               "drives[0] date=", "drives[0] Free Space=1.0",
                                               "drives[0] Total Space="})
                   : (std::vector<std::string>{"report_time="}));
  }
}

// A UTF-16 report whose text holds lone surrogates, as a damaged file
// does, and a surrogate pair.
std::u16string SurrogateReport() {
  std::u16string text =
      u"------------------\r\nSystem Information\r\n------------------\r\n"
      u"    DirectX Version: DirectX 12 ";
  text += char16_t{0xD800};
  text +=
      u"\r\n\r\n-------------------\r\nDirectInput Devices\r\n-------------------\r\n"
      u"      Device Name: Pad";
  text += char16_t{0xDC00};
  text +=
      u"\r\n         Attached: 1\r\n\r\n"
      u"---------------\r\nDisplay Devices\r\n---------------\r\n"
      u"  Card name: Card ";
  text += char16_t{0xD83D};
  text += u"A \U0001F600\r\n";
  return text;
}

// Whether `text` is valid UTF-8 throughout.
bool IsValidUtf8(const std::string& text) {
  return ToUtf8(DecodeUtf8(text)) == text;
}

TEST(LoneSurrogates, KeptByTheReadingWrittenAsReplacementByTheOutputs) {
  const std::string bytes = test::Utf16LeWithMark(SurrogateReport());
  const Reading reading = InterpretReportBytes(bytes);
  ASSERT_TRUE(reading.ok());

  // The reading keeps each in three bytes of its own, the pair as one
  // character, and gives back exactly the units that were read.
  EXPECT_EQ(reading.Version(), "DirectX 12 \xED\xA0\x80");
  EXPECT_EQ(WidenWtf8ToUtf16(reading.Version()), u"DirectX 12 " + std::u16string{0xD800});
  const test::Strings devices = test::ListOf(reading, 1);
  ASSERT_EQ(devices, (test::Strings{"Device Name: Pad\xED\xB0\x80", "Attached: 1"}));
  EXPECT_EQ(WidenWtf8ToUtf16(devices[0]), u"Device Name: Pad" + std::u16string{0xDC00});
  std::wstring wide;
  AppendWideWtf8(devices[0], wide);
  EXPECT_EQ(wide, ToWide(u"Device Name: Pad" + std::u16string{0xDC00})) << "the window's memo";
  const ObjectView card = reading.Object(FactSectionId::kDisplayDevices, 0);
  EXPECT_EQ(card.Find("Card name"),
            "Card \xED\xA0\xBD"
            "A \xF0\x9F\x98\x80");
  EXPECT_EQ(reading.Object(FactSectionId::kSystem, 0).Find("DirectX Version"),
            "DirectX 12 \xED\xA0\x80");

  // The outputs write U+FFFD in their place, and only valid UTF-8.
  const std::string json = test::FormatJsonLine("s.txt", reading, LoadError());
  EXPECT_TRUE(IsValidUtf8(json)) << json;
  EXPECT_NE(json.find("\"version\":\"DirectX 12 \xEF\xBF\xBD\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"input_devices\":[\"Device Name: Pad\xEF\xBF\xBD\",\"Attached: 1\"]"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"Card name\":\"Card \xEF\xBF\xBD"
                      "A \xF0\x9F\x98\x80\""),
            std::string::npos)
      << json;

  const std::string text = test::FormatDump(reading);
  EXPECT_TRUE(IsValidUtf8(text)) << text;
  EXPECT_NE(text.find("version: DirectX 12 \xEF\xBF\xBD\n"), std::string::npos) << text;
  EXPECT_NE(text.find("memo2: 2\nDevice Name: Pad\xEF\xBF\xBD\nAttached: 1\n"), std::string::npos)
      << text;

  std::string summary;
  WriteSummary(reading, "", [&](std::string_view part) { summary += part; });
  EXPECT_TRUE(IsValidUtf8(summary)) << summary;
  EXPECT_NE(summary.find("directx: DirectX 12 \xEF\xBF\xBD\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("display: Card \xEF\xBF\xBD"
                         "A \xF0\x9F\x98\x80"),
            std::string::npos)
      << summary;

  std::string other_bytes = test::Utf16LeWithMark(u"DirectX Version: DirectX 12\r\n");
  const std::vector<ReportChange> changes =
      CompareReports(InterpretReportBytes(other_bytes), reading);
  std::string diff;
  WriteDiffText(changes, true, [&](std::string_view part) { diff += part; });
  EXPECT_TRUE(IsValidUtf8(diff)) << diff;
  EXPECT_NE(diff.find("version: DirectX 12 -> DirectX 12 \xEF\xBF\xBD\n"), std::string::npos)
      << diff;
  EXPECT_NE(diff.find("display device \"Card \xEF\xBF\xBD"
                      "A \xF0\x9F\x98\x80\": added"),
            std::string::npos)
      << diff;
}

// Read a piece at a time, the text is the same wherever a piece ends: a
// pair that two pieces share stays one character, and a lone one stays
// itself, even at the very end of the text.
TEST(LoneSurrogates, APairThatTwoPiecesShareStaysOneCharacter) {
  const struct {
    const char* name;
    std::u16string text;
    std::string odd_end;  // a last odd byte, which is dropped
    std::string decoded;
  } cases[] = {
      {"a pair", u"a\U0001F600b", "",
       "a\xF0\x9F\x98\x80"
       "b"},
      {"two pairs", u"\U0001F600\U0010FFFF", "", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
      {"a lone high before a pair",
       {u'x', 0xD83D, 0xD83D, 0xDE00},
       "",
       "x\xED\xA0\xBD\xF0\x9F\x98\x80"},
      {"a lone high at the end", {u'x', 0xD800}, "", "x\xED\xA0\x80"},
      {"a lone high, then an odd byte", {u'x', 0xD800}, "y", "x\xED\xA0\x80"},
      {"a lone low", {0xDC00, u'y'}, "", "\xED\xB0\x80y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = test::Utf16LeWithMark(c.text) + c.odd_end;
    EXPECT_EQ(test::DecodeWholeText(bytes), c.decoded);
    for (size_t cut = 0; cut + 2 <= bytes.size(); ++cut) {
      SCOPED_TRACE(cut);
      EXPECT_EQ(test::DecodeWholeText(bytes, CodePageChoice::System(), cut), c.decoded);
    }
  }
  // The whole report, cut anywhere, reads as it does at once.
  const std::string report = test::Utf16LeWithMark(SurrogateReport());
  const std::string whole = test::DecodeWholeText(report);
  for (size_t cut = 0; cut + 2 <= report.size(); ++cut) {
    ASSERT_EQ(test::DecodeWholeText(report, CodePageChoice::System(), cut), whole) << cut;
  }
}

// The number the writer gives a repeated label, taken off again: the diff
// reads a section's date labels through it.
TEST(ReadingWriter, AnUnnumberedLabelIsTheLabelTheReportWrote) {
  const struct {
    std::string_view label;
    std::string_view plain;
  } cases[] = {
      {"Driver #2", "Driver"}, {"Driver #12", "Driver"}, {"#3", ""},
      {"Driver", "Driver"},    {"Driver #", "Driver #"}, {"Driver #2a", "Driver #2a"},
      {"#Tag #2", "#Tag"},
  };
  for (const auto& c : cases) EXPECT_EQ(UnnumberedLabel(c.label), c.plain) << c.label;
}

}  // namespace
}  // namespace quelmora
