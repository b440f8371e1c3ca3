#include "tools/read_mode.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "report/load_report.h"
#include "tools/dump_printer.h"
#include "tools/failure_words.h"

namespace quelmora {

namespace {

struct ReadReport {
  Reading reading;
  ReportPlace place;
  LoadError error;
};

}  // namespace

int RunRead(const DumpRequest& request, std::FILE* out, std::FILE* err) {
  const std::unique_ptr<DumpPrinter> printer =
      MakePrinter(request.format,
                  [out](std::string_view text) { std::fwrite(text.data(), 1, text.size(), out); });
  // JSON Lines carry each reason in their line, where a script reads it;
  // text and summary, read by a person, also say it on standard error.
  const bool json = request.format == DumpFormat::kJson;
  const bool tell_errors = err && !json;
  // Each output reads only what it shows: the text the window's lists, the
  // summary a few sections' facts.
  ReportReader reader(request.code_page, SectionsShown(request.format));
  const bool several = request.inputs.size() > 1;
  int status = 0;
  for (const DumpInput& input : request.inputs) {
    auto print = [&](const Reading& reading, ReportPlace place, size_t count,
                     const LoadError& error) {
      if (!reading.ok()) status = 1;
      printer->Reading(FileHead(input.shown, place, count, several), reading,
                       reading.ok() ? "" : FailureReason(error));
      if (!reading.ok() && tell_errors) {
        std::fflush(out);
        const std::string shown =
            count > 1 ? input.shown + ", report " + std::to_string(place.number) : input.shown;
        std::fputs(ErrorLine(shown, error).c_str(), err);
      }
    };
    // A JSON line needs only to know whether the file holds several
    // reports: each goes out as soon as the next one starts. Text and
    // summary say "report: 2 of 3", and wait for the file's end.
    std::vector<ReadReport> held;
    const ReportReader::EachReading each = [&](Reading&& reading, ReportPlace place,
                                               const LoadError& error) {
      if (json) return print(reading, place, 0, error);
      held.push_back({std::move(reading), place, error});
    };
    if (input.standard_input) {
      reader.ReadEachFromStandardInput(each);
    } else {
      reader.ReadEach(input.path, each);
    }
    for (const ReadReport& report : held) {
      print(report.reading, report.place, held.size(), report.error);
    }
  }
  std::fflush(out);
  return status;
}

}  // namespace quelmora
