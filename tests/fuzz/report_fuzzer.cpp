// libFuzzer entry: any bytes read as a report file, the way the window reads
// them (the system's code page) and the way report-dump does (the code page
// the report names). Aborts when the result breaks a rule the window or
// report-dump's users rely on:
//  - a result that is not ok() has all five lists empty;
//  - no list ends with a line that is blank after trimming, and a list
//    counts the lines it gives;
//  - no line of the version or of a list holds CR, LF or NUL;
//  - every text the reading holds is as a decoder writes it: UTF-8, a lone
//    surrogate of UTF-16 in three bytes of its own;
//  - the dump has exactly one line per header, per note of the verdict, per
//    count and per line;
//  - read without the facts' bodies, as the window and the text output
//    read, the text gives the same reports and the same dump;
//  - the facts: a section that was not found holds nothing; System
//    Information and DxDiag Notes are one object at most, and no device is
//    empty; no label holds CR, LF or NUL, or is blank at its ends; a value
//    is lines joined by LF, each of them trimmed, with no CR or NUL; no
//    label comes twice in one object; what is derived is there for every
//    object of a section that derives it;
//  - the reports of a text: at least one; each after the first starts
//    with System Information; a text that is no report is one result, not
//    ok, not partial, and with no note of how it was read; a quote mark is
//    the same for every report of a text, and starts with its own quote;
//  - the notes of how a report was read: wrapped at a width, a reply with
//    lines around its quote and a quote, the first report glued to none.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <tuple>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/base/text.h"
#include "report/encoding/text_convert.h"
#include "report/lines/quote_prefix.h"
#include "report/load_report.h"
#include "report/model/list_lines.h"
#include "report/report_stream.h"
#include "tools/dump_format.h"

namespace {

// `list` is the index of the list concerned, or -1 for none.
void Check(bool condition, const char* broken_rule, int list = -1) {
  if (condition) return;
  if (list < 0) {
    std::fprintf(stderr, "report_fuzzer: %s\n", broken_rule);
  } else {
    std::fprintf(stderr, "report_fuzzer: %s (memo%d)\n", broken_rule, list + 1);
  }
  std::abort();
}

bool HasLineBreakOrNul(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool IsTrimmed(std::string_view text) {
  return quelmora::Trim(text).size() == text.size();
}

// Text as a decoder writes it: what it gives back as UTF-16 is written
// again to the same bytes.
bool IsAsDecoded(std::string_view text) {
  std::string again;
  quelmora::AppendWtf8(quelmora::WidenWtf8ToUtf16(text), again);
  return again == text;
}

void CheckFacts(const quelmora::Reading& reading) {
  for (size_t s = 0; s < quelmora::kFactSectionCount; ++s) {
    const quelmora::FactSectionId id{static_cast<std::uint8_t>(s)};
    const quelmora::SectionFacts& section = reading.Facts(id);
    const quelmora::ReportSection& row = quelmora::FactSection(id);
    const size_t objects = section.objects.size();
    if (!section.found) Check(objects == 0, "facts of a section that was not found");
    if (row.shape == quelmora::SectionShape::kObject) Check(objects <= 1, "a section of objects");
    if (!row.date_labels.front().empty()) {
      Check(section.driver_dates.size() == objects, "a device without its driver date");
    }
    size_t sizes = 0;
    while (sizes < row.size_labels.size() && !row.size_labels[sizes].empty()) ++sizes;
    Check(section.sizes.size() == objects * sizes, "a device without its sizes");
    if (row.shape == quelmora::SectionShape::kUsbTree) {
      Check(section.usb_depths.size() == objects, "a USB device without its depth");
    }
    if (row.shape == quelmora::SectionShape::kErrorReports) {
      Check(section.error_reports.size() == objects, "an error report without its keys");
    }
    for (const quelmora::CalendarDate date : section.driver_dates) {
      const quelmora::CalendarDate day = reading.report_time.date;
      Check(!date.known() || !day.known() ||
                std::tie(date.year, date.month, date.day) <= std::tie(day.year, day.month, day.day),
            "a driver dated after its report");
    }
    if (row.shape == quelmora::SectionShape::kCategories) {
      Check(objects == 0, "objects in a section of categories");
      size_t entries = 0;
      for (size_t c = 0; c < section.categories.size(); ++c) {
        const quelmora::EntryCategory& category = section.categories[c];
        Check(category.first == entries, "a category's entries not after the last one's");
        entries += category.count;
        const std::string_view heading = reading.Text(category.heading);
        Check(!HasLineBreakOrNul(heading) && IsTrimmed(heading), "a heading not as read");
      }
      Check(entries == section.entries.size(), "entries outside every category");
      for (size_t e = 0; e < section.entries.size(); ++e) {
        const std::string_view line = reading.Text(section.entries[e].line);
        Check(!line.empty() && IsAsDecoded(line), "an entry not as read");
        Check(section.entries[e].comma == quelmora::ListEntry::kNoComma
                  ? line.find(',') == std::string_view::npos
                  : line.find(',') == section.entries[e].comma,
              "an entry's first comma elsewhere");
      }
    } else {
      Check(section.categories.empty() && section.entries.empty(), "categories in another section");
    }
    for (size_t i = 0; i < objects; ++i) {
      const quelmora::ObjectView object = reading.Object(id, i);
      Check(!object.empty(), "an object without facts");
      std::set<std::string_view> labels;
      for (size_t f = 0; f < object.size(); ++f) {
        const std::string_view label = object.Label(f);
        const std::string_view value = object.Value(f);
        Check(!HasLineBreakOrNul(label) && IsTrimmed(label), "a label not as read");
        Check(IsAsDecoded(label) && IsAsDecoded(value), "a fact's text not as decoded");
        Check(labels.insert(label).second, "a label twice in one object");
        for (size_t start = 0;;) {
          const size_t end = value.find('\n', start);
          const std::string_view part = value.substr(start, end - start);
          Check(!HasLineBreakOrNul(part) && IsTrimmed(part), "a value not as read");
          if (end == std::string_view::npos) break;
          start = end + 1;
        }
      }
    }
  }
}

std::string Dump(const quelmora::Reading& reading) {
  std::string dump;
  quelmora::WriteDump(reading, [&](std::string_view text) { dump += text; });
  return dump;
}

void CheckResult(const quelmora::Reading& result) {
  const std::string_view version = result.Version();
  Check(!HasLineBreakOrNul(version), "line break or NUL in the version");
  Check(IsAsDecoded(version), "the version not as decoded");
  // "result:" and "version:", and a line for each of the verdict's notes.
  size_t expected_dump_lines = 2 + (result.verdict.whole() ? 0 : 1) +
                               (result.verdict.may_be_cut.empty() ? 0 : 1) +
                               (result.verdict.quote_prefix.empty() ? 0 : 1) +
                               result.verdict.notes.size();
  Check(result.verdict.partial.find('\n') == std::string::npos, "a reason on several lines");
  Check(result.verdict.whole() || result.verdict.may_be_cut.empty(),
        "a partial report that only may be cut");
  for (int s = 0; s < static_cast<int>(quelmora::kListCount); ++s) {
    const quelmora::ListLines list(result, static_cast<size_t>(s));
    size_t lines = 0;
    bool last_blank = false;
    list.ForEach([&](std::string_view line) {
      Check(!HasLineBreakOrNul(line), "line break or NUL in a list's line", s);
      Check(IsAsDecoded(line), "a list's line not as decoded", s);
      last_blank = quelmora::IsBlank(line);
      ++lines;
    });
    Check(list.size() == lines, "a list that counts other lines than it gives", s);
    if (!result.ok()) Check(lines == 0, "list filled without a version", s);
    if (lines > 0) Check(!last_blank, "blank last line", s);
    expected_dump_lines += 1 + lines;
  }

  const std::string dump = Dump(result);
  size_t dump_lines = 0;
  for (char c : dump) dump_lines += c == '\n';
  Check(dump_lines == expected_dump_lines, "dump line count differs from the result");
  Check(!dump.empty() && dump.back() == '\n', "dump does not end with a line end");
  CheckFacts(result);
}

void CheckReports(const std::vector<quelmora::Reading>& reports) {
  Check(!reports.empty(), "no result at all");
  for (size_t r = 0; r < reports.size(); ++r) {
    const quelmora::Reading& report = reports[r];
    CheckResult(report);
    const quelmora::ReportVerdict& verdict = report.verdict;
    if (r > 0) {
      Check(report.Found(quelmora::FactSectionId::kSystem),
            "a report after the first without System Information");
    }
    if (!verdict.is_report) {
      Check(reports.size() == 1, "a text that is no report split in several");
      Check(!report.ok() && verdict.whole(), "no report, but a version or a verdict");
      Check(verdict.notes.empty(), "no report, but how it was read");
    }
    Check(verdict.notes.Has(quelmora::ReadNote::kWrapped) == (verdict.wrapped_at > 0),
          "wrapped, but at no width");
    Check(verdict.notes.Has(quelmora::ReadNote::kReply) == (verdict.lines_around_quote > 0),
          "a reply, but no line around the quote");
    Check(!verdict.notes.Has(quelmora::ReadNote::kReply) || !verdict.quote_prefix.empty(),
          "a reply, but no quote");
    Check(r > 0 || !verdict.notes.Has(quelmora::ReadNote::kGlued),
          "the first report glued to one before it");
    Check(verdict.quote_prefix == reports.front().verdict.quote_prefix,
          "the reports of a text quoted otherwise");
    Check(verdict.quote_prefix.empty() ||
              quelmora::QuotePrefixOf(verdict.quote_prefix) == verdict.quote_prefix,
          "a quote mark that is none");
  }
}

// The reports of the bytes read without the facts' bodies, as the window
// and the text output read them.
std::vector<quelmora::Reading> ReadWithoutFacts(std::string_view bytes,
                                                quelmora::CodePageChoice code_page) {
  quelmora::CodePageDecoder decoder;
  const quelmora::TextEncoding encoding = quelmora::ChooseEncoding(bytes, code_page);
  std::vector<quelmora::Reading> readings;
  quelmora::ReportStream stream(
      encoding, decoder, quelmora::FileKindOf(bytes.substr(0, quelmora::kReportPieceBytes)),
      quelmora::FactSectionSet::None(), [&](quelmora::Reading&& reading, quelmora::ReportPlace) {
        readings.push_back(std::move(reading));
      });
  stream.Feed(bytes.substr(quelmora::MarkBytes(encoding)));
  stream.Finish();
  return readings;
}

void CheckReading(std::string_view bytes, quelmora::CodePageChoice code_page) {
  const std::vector<quelmora::Reading> reports =
      quelmora::InterpretReportsInBytes(bytes, code_page);
  CheckReports(reports);
  const std::vector<quelmora::Reading> shown = ReadWithoutFacts(bytes, code_page);
  Check(shown.size() == reports.size(), "read without facts, another number of reports");
  for (size_t r = 0; r < reports.size(); ++r) {
    Check(Dump(shown[r]) == Dump(reports[r]), "read without facts, another dump");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckReading(bytes, quelmora::CodePageChoice::System());
  CheckReading(bytes, quelmora::CodePageChoice::Auto());
  return 0;
}
