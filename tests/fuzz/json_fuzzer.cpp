// libFuzzer entry for report-dump's JSON Lines: any bytes read as a report,
// in the code page report-dump chooses, the first few taken as the file's
// name as well, formatted as a JSON line. Aborts unless the line is one
// valid JSON object, ended by LF alone, that reads back exactly as the name,
// the result, the version, the five lists' lines, the facts and the
// findings, in UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <iterator>
#include <vector>

#include "report/encoding/text_convert.h"
#include "report/load_report.h"
#include "report/meaning/error_reports.h"
#include "report/meaning/findings.h"
#include "report/meaning/report_dates.h"
#include "report/meaning/sizes.h"
#include "report/meaning/typed_values.h"
#include "report/model/list_lines.h"
#include "tools/json_format.h"

namespace {

// Every broken rule ends here. The abort is what libFuzzer takes as a crash, so it keeps the input
// that led to it; nothing after a call of this runs.
[[noreturn]] void Fail(const char* broken_rule) {
  std::fprintf(stderr, "json_fuzzer: %s\n", broken_rule);
  std::abort();
}

// Unlike assert, this stays in a build with NDEBUG, and its condition is evaluated in every build.
// The reader needs that: Expect() and the digits after a point move the position inside the
// condition itself.
void Check(bool condition, const char* broken_rule) {
  if (!condition) Fail(broken_rule);
}

// A JSON value of the kinds the writer may produce: a string, an array, or
// an object whose members keep their order.
struct Value {
  // Says which one of the fields below is filled. The others must stay empty, since the comparison
  // looks at all of them, whatever the kind.
  enum class Kind { kString, kNumber, kArray, kObject } kind = Kind::kString;
  // A string's text with its escapes undone, or a number's digits just as written. Numbers are
  // thus compared as text: 1.5 and 1.50 are different values here.
  std::string text;
  std::vector<Value> items;
  // A vector and not a map, so a key written twice stays as two members and fails the comparison,
  // as does a key in another place.
  std::vector<std::pair<std::string, Value>> members;

  bool operator==(const Value&) const = default;
};

Value String(std::string text) {
  return {Value::Kind::kString, std::move(text), {}, {}};
}

// A reader of exactly that JSON: anything else fails the check.
class JsonReader {
 public:
  // Keeps a view and no copy: the text must outlive the reader.
  explicit JsonReader(std::string_view text) : text_(text) {}

  // Reads one value from the current position, choosing by its first character and calling itself
  // for what is nested. No white space is skipped, so a space after a colon fails. So do true,
  // null and a minus sign: they fall through to ReadString(), which wants a quote.
  Value Read() {
    if (Peek() == '{') {
      Value object{Value::Kind::kObject, {}, {}, {}};
      Expect('{');
      // An empty object is settled first, so that the loop can ask for a member each time round.
      // After a comma another key must follow: {"a":1,} fails, because ReadString() finds the
      // brace where it wants a quote.
      if (!Take('}')) {
        do {
          // A statement of its own, since the key, the colon and the value must be taken from the
          // text in this order.
          std::string key = ReadString();
          Expect(':');
          object.members.emplace_back(std::move(key), Read());
        } while (Take(','));
        Expect('}');
      }
      return object;
    }
    if (Peek() == '[') {
      Value array{Value::Kind::kArray, {}, {}, {}};
      Expect('[');
      if (!Take(']')) {
        do array.items.push_back(Read());
        while (Take(','));
        Expect(']');
      }
      return array;
    }
    if (Peek() >= '0' && Peek() <= '9') {
      // As JSON has them: no leading zero, digits after a point.
      Value number{Value::Kind::kNumber, {}, {}, {}};
      // Appends the digits at the position and gives how many this call added, not the length of
      // the whole number. The second call therefore counts only what follows the point.
      auto digits = [&] {
        const size_t from = number.text.size();
        while (Peek() >= '0' && Peek() <= '9') number.text.push_back(text_[at_++]);
        return number.text.size() - from;
      };
      const size_t whole = digits();
      // A single 0 is allowed, so 0 and 0.5 pass with one whole digit, while 007 has three and
      // starts with 0. The first character is there: this branch is entered only at a digit.
      Check(whole == 1 || number.text[0] != '0', "a JSON number with a leading zero");
      if (Take('.')) {
        number.text.push_back('.');
        // 12. fails here. An exponent is not read at all: in 1e5 the number ends after the 1, and
        // the e is left for the caller, which fails on it.
        Check(digits() > 0, "a JSON number without digits after its point");
      }
      return number;
    }
    return String(ReadString());
  }

  // Read() stops after one value and does not look further, so the caller has to ask this to rule
  // out text after it.
  bool AtEnd() const { return at_ == text_.size(); }

 private:
  // Gives NUL at the end of the text instead of reading past it. Nothing here asks Take() for a
  // NUL, so the end matches no expected character.
  char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  // Moves on only when the character matches; otherwise the position stays, and the caller may try
  // something else.
  bool Take(char c) {
    if (Peek() != c) return false;
    ++at_;
    return true;
  }
  void Expect(char c) { Check(Take(c), "not the JSON expected"); }

  // Reads from the opening quote through the closing one and returns the text between them with
  // the escapes undone. The bounds are checked before each read, as the loop takes characters
  // directly and not through Peek().
  std::string ReadString() {
    Expect('"');
    std::string out;
    for (;;) {
      Check(at_ < text_.size(), "unterminated JSON string");
      const char c = text_[at_++];
      if (c == '"') return out;
      // Without the cast, a byte of a UTF-8 sequence such as 0xC3 would be negative where char is
      // signed, and would count as a control character.
      Check(static_cast<unsigned char>(c) >= 0x20, "raw control character in a JSON string");
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      Check(at_ < text_.size(), "escape at the end");
      const char e = text_[at_++];
      if (e == '"' || e == '\\' || e == '/') {
        out.push_back(e);
      } else if (e == 'u') {
        Check(at_ + 4 <= text_.size(), "short \\u escape");
        // Copied because strtoul needs a terminated string, and a view into the middle of the line
        // has no terminator after the four digits.
        const std::string hex(text_.substr(at_, 4));
        at_ += 4;
        const unsigned long value = std::strtoul(hex.c_str(), nullptr, 16);
        Check(value < 0x20, "\\u escape of something that needs none");
        out.push_back(static_cast<char>(value));
      } else {
        Fail("unknown escape");
      }
    }
  }

  std::string_view text_;
  // The next character not yet read; it grows up to the size of the text and never goes back.
  size_t at_ = 0;
};

// The reading's text as the line must carry it: a lone surrogate of a
// UTF-16 report as U+FFFD.
Value Text(std::string_view text) {
  return String(quelmora::ValidUtf8(text));
}

// Labels and values in the object's order, starting at fact `from`, for callers that have placed
// the first fact themselves. With `from` at or past the end the result is an empty object.
Value Facts(const quelmora::ObjectView& object, size_t from = 0) {
  Value facts{Value::Kind::kObject, {}, {}, {}};
  for (size_t i = from; i < object.size(); ++i) {
    facts.members.emplace_back(quelmora::ValidUtf8(object.Label(i)), Text(object.Value(i)));
  }
  return facts;
}

// An error report: "record", the keys of our own, then its lines. The keys
// are read again from the record's lines, not taken from the reading.
Value ErrorReportValue(const quelmora::Reading& reading, const quelmora::ObjectView& record) {
  Value object{Value::Kind::kObject, {}, {}, {}};
  const quelmora::ErrorReportFields report = quelmora::ErrorReportOf(record);
  // The emptiness is tested first, since Label(0) needs a fact to look at. The answer is used
  // again below, to leave this fact out of the lines so that it is not expected twice.
  const bool has_record = !record.empty() && record.Label(0) == quelmora::kRecordLabel;
  if (has_record) object.members.emplace_back("record", Text(record.Value(0)));
  // Without an event none of the derived keys is expected, from "event" to "parameters"; the
  // record's own lines still follow.
  if (!report.event.empty()) {
    object.members.emplace_back("event", Text(reading.Text(report.event)));
    object.members.emplace_back("type", Text(reading.Text(report.type)));
    object.members.emplace_back("kind", String(std::string(quelmora::EventKindKey(report.kind))));
    Value p{Value::Kind::kArray, {}, {}, {}};
    for (const quelmora::Span value : report.p) p.items.push_back(Text(reading.Text(value)));
    object.members.emplace_back("p", std::move(p));
    if (report.names) {
      Value named{Value::Kind::kObject, {}, {}, {}};
      // One index serves both lists: name i belongs to value i of p. A position without a name is
      // left out here but stays in "p", so names A, none, C give only p[0] and p[2] as parameters.
      for (size_t i = 0; i < report.names->size(); ++i) {
        if (!(*report.names)[i].empty()) {
          named.members.emplace_back(std::string((*report.names)[i]),
                                     Text(reading.Text(report.p[i])));
        }
      }
      object.members.emplace_back("parameters", std::move(named));
    }
  }
  Value lines = Facts(record, has_record ? 1 : 0);
  // Put into the same object, not nested in it, and after the derived keys, which is where the
  // line must have them.
  for (auto& member : lines.members) object.members.push_back(std::move(member));
  return object;
}

// The categories of a section of them: each its heading and its entries,
// a name and the fields after it, one at each comma.
Value Categories(const quelmora::Reading& reading, quelmora::FactSectionId id) {
  const quelmora::SectionFacts& section = reading.Facts(id);
  Value categories{Value::Kind::kArray, {}, {}, {}};
  // The categories must share out the entries in runs without gaps or overlaps: if the first
  // starts at 0 with 3 entries, the next has to start at 3. After the loop the sum must be the
  // number of all entries.
  size_t next_entry = 0;
  for (size_t c = 0; c < section.categories.size(); ++c) {
    const quelmora::EntryCategory& category = section.categories[c];
    Check(category.first == next_entry, "a category's entries not after the last one's");
    next_entry += category.count;
    Value entries{Value::Kind::kArray, {}, {}, {}};
    for (size_t e = category.first; e < category.first + category.count; ++e) {
      const std::string_view line = reading.Text(section.entries[e].line);
      const size_t comma = line.find(',');
      Value fields{Value::Kind::kArray, {}, {}, {}};
      // Everything after the first comma is split at each further comma, and empty fields are
      // kept: "a,b,,c" gives the name "a" and the fields "b", "" and "c", and "a," gives one empty
      // field. Without a comma the list of fields is empty.
      if (comma != std::string_view::npos) {
        size_t from = comma + 1;
        for (size_t next; (next = line.find(',', from)) != std::string_view::npos;
             from = next + 1) {
          fields.items.push_back(Text(line.substr(from, next - from)));
        }
        fields.items.push_back(Text(line.substr(from)));
      }
      Value entry{Value::Kind::kObject, {}, {}, {}};
      // Without a comma the position is npos, and substr then takes the whole line as the name.
      entry.members.emplace_back("name", Text(line.substr(0, comma)));
      entry.members.emplace_back("fields", std::move(fields));
      entries.items.push_back(std::move(entry));
    }
    Value object{Value::Kind::kObject, {}, {}, {}};
    object.members.emplace_back("category", Text(reading.Text(category.heading)));
    object.members.emplace_back("entries", std::move(entries));
    categories.items.push_back(std::move(object));
  }
  Check(next_entry == section.entries.size(), "entries outside every category");
  return categories;
}

// What the line must say, built from the result by another way than the
// writer's: the derived values read again from the facts.
Value Number(std::uint64_t number) {
  return {Value::Kind::kNumber, std::to_string(number), {}, {}};
}

// A display device's typed keys, read again from its labels.
void AddDisplayNumbers(Value& object, const quelmora::ObjectView& device) {
  // A label that is missing, or a value from which nothing can be derived, leaves its key out; no
  // null or empty string is expected in its place. The order of the steps here is the order of the
  // keys.
  if (const auto version = device.Find("Driver Version")) {
    if (const std::string_view plain = quelmora::DriverVersionOf(*version); !plain.empty()) {
      object.members.emplace_back("driver_version", Text(plain));
    }
  }
  const auto memory = device.Find("Dedicated Memory");
  if (const auto megabytes = memory ? quelmora::MegabytesOf(*memory) : std::nullopt) {
    object.members.emplace_back("dedicated_memory_mb", Number(*megabytes));
  }
  for (const auto& [label, key] :
       {std::pair{"Vendor ID", "vendor_id"}, {"Device ID", "device_id"}}) {
    const auto value = device.Find(label);
    if (const auto id = value ? quelmora::PciIdOf(*value) : std::nullopt) {
      object.members.emplace_back(key, Number(*id));
    }
  }
}

// Builds the whole value that the line is compared with. `number` counts from 1 and `count` is how
// many reports the text gave. Members are compared in order, so each add() below stands where its
// key must stand in the line; moving one changes the format that is checked.
Value Expected(const std::string& name, const quelmora::Reading& result, size_t number,
               size_t count) {
  Value line{Value::Kind::kObject, {}, {}, {}};
  auto add = [&](const char* key, Value value) {
    line.members.emplace_back(key, std::move(value));
  };
  add("file", String(name));
  // A text with a single report gets no number.
  if (count > 1) add("report", Number(number));
  add("result", String(result.ok() ? "ok" : "error"));
  if (!result.ok()) {
    add("reason", String(quelmora::DescribeLoadError(quelmora::ErrorOfReport(result))));
  }
  if (!result.verdict.partial.empty()) add("partial", String(result.verdict.partial));
  if (!result.verdict.may_be_cut.empty()) add("may_be_cut", String(result.verdict.may_be_cut));
  if (!result.verdict.quote_prefix.empty()) add("quoted", Text(result.verdict.quote_prefix));
  // How the report was read: each note's key, then the numbers.
  const quelmora::ReportVerdict& verdict = result.verdict;
  const struct {
    quelmora::ReadNote note;
    const char* key;
  } notes[] = {
      {quelmora::ReadNote::kUtf16WithoutMark, "utf16_without_mark"},
      {quelmora::ReadNote::kGlued, "glued"},
      {quelmora::ReadNote::kDoubleSpaced, "double_spaced"},
      {quelmora::ReadNote::kWrapped, "wrapped"},
      {quelmora::ReadNote::kReply, "reply"},
      {quelmora::ReadNote::kTextBefore, "text_before"},
      {quelmora::ReadNote::kTextAfter, "text_after"},
  };
  if (!verdict.notes.empty()) {
    Value keys{Value::Kind::kArray, {}, {}, {}};
    // Goes through the table and not through the notes, so the table's order is the order of the
    // keys in "read_as".
    for (const auto& note : notes) {
      if (verdict.notes.Has(note.note)) keys.items.push_back(String(note.key));
    }
    add("read_as", std::move(keys));
    if (verdict.notes.Has(quelmora::ReadNote::kWrapped)) add("wrapped_at", Number(verdict.wrapped_at));
    if (verdict.notes.Has(quelmora::ReadNote::kReply)) {
      add("lines_around_quote", Number(verdict.lines_around_quote));
    }
  }
  add("version", Text(result.Version()));
  if (const auto directx = quelmora::DirectXVersionOf(result.Version())) {
    add("directx_version", Number(*directx));
  }
  const char* lists[] = {"debug_levels", "input_devices", "directshow_filters", "video_compressors",
                         "audio_compressors"};
  // The names are matched to the lists by index alone; this stops the build when a list is added
  // without a name for it.
  static_assert(std::size(lists) == quelmora::kListCount);
  for (size_t s = 0; s < quelmora::kListCount; ++s) {
    Value array{Value::Kind::kArray, {}, {}, {}};
    quelmora::ListLines(result, s).ForEach(
        [&](std::string_view text) { array.items.push_back(Text(text)); });
    add(lists[s], std::move(array));
  }
  const char* facts[] = {"system",
                         "notes",
                         "display_devices",
                         "sound_devices",
                         "sound_capture_devices",
                         "video_capture_devices",
                         "directinput_devices",
                         "usb_devices",
                         "drives",
                         "system_devices",
                         "directshow_categories",
                         "error_reports"};
  // Here too the index is the link: it is cast to a FactSectionId below, so the names must stand
  // in the order of that enum. The assertion catches a wrong count, but not two names exchanged.
  static_assert(std::size(facts) == quelmora::kFactSectionCount);
  const quelmora::DriverDates dates(result);
  for (size_t s = 0; s < quelmora::kFactSectionCount; ++s) {
    const quelmora::FactSectionId id{static_cast<std::uint8_t>(s)};
    const quelmora::ReportSection& row = quelmora::FactSection(id);
    const size_t objects = result.Objects(id);
    // A section of this shape is one object and not an array, and it is {} when the report has
    // none, so that its key is there in either case.
    if (row.shape == quelmora::SectionShape::kObject) {
      add(facts[s],
          objects == 0 ? Value{Value::Kind::kObject, {}, {}, {}} : Facts(result.Object(id, 0)));
      continue;
    }
    Value array{Value::Kind::kArray, {}, {}, {}};
    if (row.shape == quelmora::SectionShape::kCategories) array = Categories(result, id);
    for (size_t i = 0; i < objects; ++i) {
      const quelmora::ObjectView device = result.Object(id, i);
      Value object;
      if (row.shape == quelmora::SectionShape::kUsbTree) {
        // The depth is the tree's, which only the reading keeps: after the
        // device's name, as a number.
        const std::uint64_t depth = result.Facts(id).usb_depths[i];
        // A device without a depth gets its plain facts and no "depth" key, rather than the marker
        // value as a number.
        if (depth == quelmora::SectionFacts::kNoUsbDepth) {
          object = Facts(device);
        } else {
          // The first fact is held back and put in front again together with the depth: facts A,
          // B, C become A, depth, B, C.
          object = Facts(device, 1);
          object.members.insert(object.members.begin(),
                                {{quelmora::ValidUtf8(device.Label(0)), Text(device.Value(0))},
                                 {"depth", Number(depth)}});
        }
        if (const std::string date = quelmora::IsoDate(dates.Of(id, device)); !date.empty()) {
          object.members.emplace_back("driver_date", String(date));
        }
      } else if (row.shape == quelmora::SectionShape::kErrorReports) {
        object = ErrorReportValue(result, device);
      } else {
        object = Facts(device);
        if (const std::string date = quelmora::IsoDate(dates.Of(id, device)); !date.empty()) {
          object.members.emplace_back("driver_date", String(date));
        }
        // After the driver date and before the sizes, as the line has them.
        if (id == quelmora::FactSectionId::kDisplayDevices) AddDisplayNumbers(object, device);
        for (const std::string_view label : row.size_labels) {
          // The row's labels end at the first empty one.
          if (label.empty()) break;
          const auto size = device.Find(label);
          const std::string gigabytes = size ? quelmora::GigabytesOf(*size) : std::string();
          if (gigabytes.empty()) continue;
          std::string key;
          // A label such as "Free Space" becomes "free_space", and with the suffix added below
          // "free_space_gb".
          for (const char c : label) {
            key.push_back(c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<int>(c))));
          }
          object.members.emplace_back(key + "_gb", Value{Value::Kind::kNumber, gigabytes, {}, {}});
        }
      }
      array.items.push_back(std::move(object));
    }
    add(facts[s], std::move(array));
  }
  // Object 0 may be asked for only when the section has one. These two keys come after all the
  // sections, though they are derived from the first of them.
  if (result.Objects(quelmora::FactSectionId::kSystem) > 0) {
    const auto time =
        result.Object(quelmora::FactSectionId::kSystem, 0).Find("Time of this report");
    if (const std::string iso =
            time ? quelmora::IsoTime(quelmora::ReadReportTime(*time)) : std::string();
        !iso.empty()) {
      add("report_time", String(iso));
    }
    if (const auto memory = result.Object(quelmora::FactSectionId::kSystem, 0).Find("Memory")) {
      if (const auto megabytes = quelmora::MegabytesOf(*memory))
        add("memory_mb", Number(*megabytes));
    }
  }
  // The findings, found again by the rules from the reading's facts: always
  // there, the most severe first.
  Value findings{Value::Kind::kArray, {}, {}, {}};
  for (const quelmora::FoundFinding& found : quelmora::FindFindings(result)) {
    Value finding{Value::Kind::kObject, {}, {}, {}};
    finding.members.emplace_back("key", String(std::string(found.rule->key)));
    finding.members.emplace_back("level",
                                 String(std::string(quelmora::FindingLevelKey(found.rule->level))));
    finding.members.emplace_back("about", Text(found.about));
    finding.members.emplace_back("says", Text(found.says));
    findings.items.push_back(std::move(finding));
  }
  add("findings", std::move(findings));
  // Bytes are read in a code page; a mark says UTF-8 or UTF-16.
  const quelmora::TextEncoding& read_as = result.read_as;
  if (read_as.reason != quelmora::CodePageReason::kNone) {
    // UTF-16 is asked first and UTF-8 second, by the encoding or by its code page number. Any
    // other code page is given as its number, but in a string; 0 stands for the system's own and
    // is replaced by the actual number.
    const bool utf16 = read_as.encoding == quelmora::Encoding::kUtf16Le ||
                       read_as.encoding == quelmora::Encoding::kUtf16Be;
    const bool utf8 = read_as.encoding == quelmora::Encoding::kUtf8 ||
                      read_as.code_page == quelmora::kUtf8CodePage;
    add("code_page", utf16 ? String("utf-16")
                     : utf8
                         ? String("utf-8")
                         : String(std::to_string(read_as.code_page == 0 ? quelmora::SystemCodePage()
                                                                        : read_as.code_page)));
    add("code_page_from", String(std::string(quelmora::CodePageReasonKey(read_as.reason))));
  }
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Inputs shorter than 16 bytes give a shorter name, as substr stops at the end. The cut may fall
  // inside a UTF-8 sequence; decoding and encoding again makes valid text of it, which Expected()
  // can then take as it is.
  const std::string_view name_bytes = bytes.substr(0, 16);
  const std::string name = quelmora::ToUtf8(quelmora::DecodeUtf8(name_bytes));
  const std::vector<quelmora::Reading> reports =
      quelmora::InterpretReportsInBytes(bytes, quelmora::CodePageChoice::Auto());
  for (size_t r = 0; r < reports.size(); ++r) {
    const quelmora::Reading& result = reports[r];
    std::string line;
    std::string written;
    quelmora::WriteJsonLine(
        line, [&](std::string_view text) { written += text; }, {{"file", name}}, result,
        result.ok() ? "" : quelmora::DescribeLoadError(quelmora::ErrorOfReport(result)),
        {r + 1, reports.size() > 1});
    // The writer hands text to the callback and may leave the rest in `line`, so the full line is
    // what was handed over, followed by what remains.
    line = written + line;

    // Must come before the next step, which takes one from the size and would wrap around on an
    // empty line.
    Check(!line.empty() && line.back() == '\n', "line does not end with LF");
    const std::string_view json(line.data(), line.size() - 1);
    Check(json.find('\n') == std::string_view::npos, "more than one line");
    // Decoding and encoding again gives the same bytes only when the text was valid UTF-8 to begin
    // with.
    Check(quelmora::ToUtf8(quelmora::DecodeUtf8(json)) == json, "not valid UTF-8");

    JsonReader reader(json);
    const Value read = reader.Read();
    Check(reader.AtEnd(), "text after the object");
    // Compared as values and not as text, so it does not matter which of the accepted escapes the
    // writer chose.
    Check(read == Expected(name, result, r + 1, reports.size()),
          "the JSON does not say what the result says");
  }
  return 0;
}
