#include "tools/dump_printer.h"

#include <string>
#include <utility>

#include "report/encoding/text_convert.h"
#include "tools/dump_format.h"
#include "tools/summary_format.h"

namespace quelmora {

namespace {

using Write = std::function<void(std::string_view)>;

// JSON wants valid UTF-8: a name's bytes that are not become U+FFFD.
std::string ValidatedUtf8(std::string_view text) {
  std::string valid;
  AppendValidatedUtf8(text, valid);
  return valid;
}

class TextPrinter : public DumpPrinter {
 public:
  explicit TextPrinter(Write write) : write_(std::move(write)) {}

  void Reading(const ReadingHead& head, const quelmora::Reading& reading,
               std::string_view) override {
    NameLine(head);
    PositionLine(head);
    WriteDump(reading, write_);
  }

  void Changes(const DiffSide& old_side, const DiffSide& new_side, const ReportDiff& diff,
               bool all) override {
    // Two machines' reports are said first; then a report that is not
    // whole, which lacks what the other has.
    if (const std::string machines = TwoMachinesLine(diff.notes); !machines.empty()) {
      write_(machines);
    }
    for (const DiffSide* side : {&old_side, &new_side}) {
      if (!side->partial.empty()) write_("partial: " + side->path + ": " + side->partial + "\n");
    }
    for (const DiffSide* side : {&old_side, &new_side}) {
      if (!side->may_be_cut.empty()) {
        write_("may be cut: " + side->path + ": " + side->may_be_cut + "\n");
      }
    }
    WriteDiffText(diff.changes, all, write_, diff.notes);
  }

 protected:
  // "file: a.txt", "computer: PC-7": before the first report of a named head.
  void NameLine(const ReadingHead& head) {
    if (head.named && head.place.number == 1) {
      write_(std::string(head.key) + ": " + std::string(head.name) + "\n");
    }
  }

  // "position: 2 of 3", for a file that holds several reports: where the
  // report is in its file ("report:" is the summary's line of its time).
  void PositionLine(const ReadingHead& head) {
    if (head.count < 2) return;
    write_("position: " + std::to_string(head.place.number) + " of " + std::to_string(head.count) +
           "\n");
  }

  Write write_;
};

class SummaryPrinter final : public TextPrinter {
 public:
  using TextPrinter::TextPrinter;

  void Reading(const ReadingHead& head, const quelmora::Reading& reading,
               std::string_view reason) override {
    // Summaries of several reports stand apart, an empty line between.
    if (head.named || head.count > 1) {
      if (!first_) write_("\n");
      NameLine(head);
    }
    first_ = false;
    PositionLine(head);
    WriteSummary(reading, reason, write_);
  }

 private:
  bool first_ = true;
};

class JsonPrinter final : public DumpPrinter {
 public:
  explicit JsonPrinter(Write write) : write_(std::move(write)), json_(line_, write_) {}

  void Reading(const ReadingHead& head, const quelmora::Reading& reading,
               std::string_view reason) override {
    const std::string name = ValidatedUtf8(head.name);
    const JsonHead first{head.key, name};
    if (head.checked_at.empty()) {
      WriteJsonLine(json_, {first}, reading, reason, head.place);
    } else {
      WriteJsonLine(json_, {first, {"checked_at", head.checked_at}}, reading, reason, head.place);
    }
  }

  void Changes(const DiffSide& old_side, const DiffSide& new_side, const ReportDiff& diff,
               bool) override {
    std::string line;
    AppendDiffJson(line, {ValidatedUtf8(old_side.path), old_side.partial, old_side.may_be_cut},
                   {ValidatedUtf8(new_side.path), new_side.partial, new_side.may_be_cut},
                   diff.changes, diff.notes);
    write_(line);
  }

 private:
  Write write_;
  std::string line_;  // the lines' buffer, kept from one line to the next with its room
  JsonWriter json_;
};

}  // namespace

ReadingHead FileHead(std::string_view shown, ReportPlace place, size_t count, bool several) {
  return {"file", shown, {}, place, count, several};
}

ReadingHead CheckHead(std::string_view computer, std::string_view checked_at) {
  return {"computer", computer, checked_at, {}, 1, true};
}

FactSectionSet SectionsShown(DumpFormat format) {
  switch (format) {
    case DumpFormat::kJson:
      return FactSectionSet::All();
    case DumpFormat::kSummary:
      return SummarySections();
    case DumpFormat::kText:
      break;
  }
  return FactSectionSet::None();
}

std::unique_ptr<DumpPrinter> MakePrinter(DumpFormat format, Write write) {
  switch (format) {
    case DumpFormat::kJson:
      return std::make_unique<JsonPrinter>(std::move(write));
    case DumpFormat::kSummary:
      return std::make_unique<SummaryPrinter>(std::move(write));
    case DumpFormat::kText:
      break;
  }
  return std::make_unique<TextPrinter>(std::move(write));
}

}  // namespace quelmora
