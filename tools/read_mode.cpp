#include "tools/read_mode.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <errno.h>
#include <unistd.h>
#endif

#include "report/base/memory_settings.h"
#include "report/load_report.h"
#include "tools/dump_printer.h"
#include "tools/failure_words.h"
#include "tools/ordered_jobs.h"

namespace quelmora {

namespace {


// Writes `text` to `out` after what `out` holds, in one call of the
// platform's unless the output takes less at a time: the C library would
// cut it at its buffer's size. (Even one call is not whole for a pipe past
// its atomic size, 4 KiB on Linux: processes never share one output.) A
// stream without a descriptor is written through the C library.
void WriteWhole(std::FILE* out, std::string_view text) {
  if (text.empty()) return;
  std::fflush(out);
#ifdef _WIN32
  const int descriptor = _fileno(out);
#else
  const int descriptor = fileno(out);
#endif
  if (descriptor < 0) {
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
    return;
  }
  while (!text.empty()) {
#ifdef _WIN32
    const unsigned most = 1u << 30;
    const int wrote =
        _write(descriptor, text.data(), static_cast<unsigned>(std::min<size_t>(text.size(), most)));
#else
    const ssize_t wrote = write(descriptor, text.data(), text.size());
    if (wrote < 0 && errno == EINTR) continue;
#endif
    // An output that takes no more (a full disk, a closed pipe) is left,
    // as the C library's writes are.
    if (wrote <= 0) return;
    text.remove_prefix(static_cast<size_t>(wrote));
  }
}

// What one file's reading printed: its output, and the lines for standard
// error, each after as much of the output as came before it.
struct FileOutput {
  struct ErrorLine {
    size_t after;
    std::string text;
  };
  std::string out;
  std::vector<ErrorLine> errors;
  bool failed = false;  // a report without a version

  // Writes the output and the error lines in their order, the output
  // between two error lines in one call, and empties it; its room is kept
  // unless it grew past kKeptOutputBytes.
  void WriteTo(std::FILE* to, std::FILE* err) {
    failed = false;
    size_t from = 0;
    for (const ErrorLine& error : errors) {
      WriteWhole(to, std::string_view(out).substr(from, error.after - from));
      from = error.after;
      if (err) std::fputs(error.text.c_str(), err);
    }
    WriteWhole(to, std::string_view(out).substr(from));
    errors.clear();
    if (out.capacity() > kKeptOutputBytes) {
      std::string().swap(out);
    } else {
      out.clear();
    }
  }
};

// With several jobs, standard input named more than once is read as one
// job reads it: in the order given, each time after the time before has
// ended (the first reads it to its end; the others find it ended).
class StandardInputTurns {
 public:
  explicit StandardInputTurns(const std::vector<DumpInput>& inputs) {
    for (size_t i = 0; i < inputs.size(); ++i) {
      if (inputs[i].standard_input) order_.push_back(i);
    }
  }

  // Holds the turn of input `index` from when the inputs before it that are
  // standard input have been read until it goes.
  class Turn {
   public:
    Turn(StandardInputTurns& turns, size_t index) : turns_(turns) {
      std::unique_lock lock(turns_.mutex_);
      turns_.next_changed_.wait(lock, [&] { return turns_.order_[turns_.next_] == index; });
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    ~Turn() {
      {
        std::lock_guard lock(turns_.mutex_);
        ++turns_.next_;
      }
      turns_.next_changed_.notify_all();
    }

   private:
    StandardInputTurns& turns_;
  };

 private:
  std::vector<size_t> order_;  // the inputs that are standard input
  size_t next_ = 0;            // the one whose turn it is, in order_
  std::mutex mutex_;
  std::condition_variable next_changed_;
};

// A reader and a printer, which read files one after another into a
// file's output: one job's, with a reader of its own.
class FileReading {
 public:
  // `spill` (when given) writes a file's output while it is being read,
  // with the piece that comes (or none) after it, whenever
  // kOutputDrainBytes of it would wait: a piece that large (the JSON
  // writer hands on such pieces) is written where it lies, uncopied.
  using Spill = std::function<void(FileOutput&, std::string_view piece)>;
  FileReading(const DumpRequest& request, Spill spill = {})
      : inputs_(request.inputs),
        several_(request.inputs.size() > 1),
        // JSON Lines carry each reason in their line, where a script reads
        // it; text and summary, read by a person, also say it on standard
        // error.
        json_(request.format == DumpFormat::kJson),
        spill_(std::move(spill)),
        printer_(MakePrinter(request.format, [this](std::string_view text) { Put(text); })),
        // Each output reads only what it shows: the text the window's
        // lists, the summary a few sections' facts.
        reader_(request.code_page, SectionsShown(request.format)) {}

  // Reads input `index` into `output`; `turns`, when several jobs read,
  // keeps standard input's readings in order.
  void Read(size_t index, FileOutput& output, StandardInputTurns* turns = nullptr) {
    const DumpInput& input = inputs_[index];
    output_ = &output;
    // A printer may say something between two readings (the summary's
    // empty line): before any file but the first, a job's printer has
    // printed, as the one printer of one job has.
    if (index > 0 && !printed_) {
      output_ = nullptr;
      printer_->Reading(FileHead(input.shown, {}, 1, several_), Reading(), "");
      output_ = &output;
    }
    printed_ = true;
    auto print = [&](const Reading& reading, ReportPlace place, size_t count,
                     const LoadError& error) {
      if (!reading.ok()) output.failed = true;
      printer_->Reading(FileHead(input.shown, place, count, several_), reading,
                        reading.ok() ? "" : FailureReason(error));
      if (!reading.ok() && !json_) {
        const std::string shown =
            count > 1 ? input.shown + ", report " + std::to_string(place.number) : input.shown;
        output.errors.push_back({output.out.size(), ErrorLine(shown, error)});
      }
    };
    // A JSON line needs only to know whether the file holds several
    // reports: each is printed as soon as the next one starts. Text and
    // summary say "position: 2 of 3", and wait for the file's end.
    held_.clear();
    const ReportReader::EachReading each = [&](Reading&& reading, ReportPlace place,
                                               const LoadError& error) {
      if (json_) return print(reading, place, 0, error);
      held_.push_back({std::move(reading), place, error});
    };
    if (input.standard_input) {
      std::unique_ptr<StandardInputTurns::Turn> turn;
      if (turns) turn = std::make_unique<StandardInputTurns::Turn>(*turns, index);
      reader_.ReadEachFromStandardInput(each);
    } else {
      reader_.ReadEach(input.path, each);
    }
    for (const HeldReport& report : held_) {
      print(report.reading, report.place, held_.size(), report.error);
    }
    held_.clear();
    output_ = nullptr;
  }

 private:
  struct HeldReport {
    Reading reading;
    ReportPlace place;
    LoadError error;
  };

  void Put(std::string_view text) {
    if (!output_) return;
    if (spill_ && text.size() >= kOutputDrainBytes) return spill_(*output_, text);
    output_->out.append(text);
    if (spill_ && output_->out.size() >= kOutputDrainBytes) spill_(*output_, {});
  }

  const std::vector<DumpInput>& inputs_;
  const bool several_;
  const bool json_;
  const Spill spill_;
  FileOutput* output_ = nullptr;  // the output of the file being read
  bool printed_ = false;
  std::unique_ptr<DumpPrinter> printer_;
  ReportReader reader_;
  std::vector<HeldReport> held_;
};

// One per core where --jobs gives none, never more than there are files.
size_t JobsFor(const DumpRequest& request) {
  size_t jobs = request.jobs;
  if (jobs == 0) jobs = std::max(1u, std::thread::hardware_concurrency());
  return std::min(jobs, request.inputs.size());
}

}  // namespace

int RunRead(const DumpRequest& request, std::FILE* out, std::FILE* err) {
  const size_t jobs = JobsFor(request);
  int status = 0;
  auto write = [&](FileOutput& output) {
    if (output.failed) status = 1;
    output.WriteTo(out, err);
  };
  if (jobs <= 1) {
    FileReading reading(request, [&](FileOutput& output, std::string_view piece) {
      write(output);
      WriteWhole(out, piece);
    });
    FileOutput output;
    for (size_t i = 0; i < request.inputs.size(); ++i) {
      reading.Read(i, output);
      write(output);
    }
  } else {
    StandardInputTurns turns(request.inputs);
    const std::function<std::function<void(size_t, FileOutput&)>()> make_job = [&] {
      auto reading = std::make_shared<FileReading>(request);
      return [reading, &turns](size_t index, FileOutput& output) {
        reading->Read(index, output, &turns);
      };
    };
    RunInOrder<FileOutput>(request.inputs.size(), jobs, jobs * kOutputsPerJob, make_job, write);
  }
  std::fflush(out);
  return status;
}

}  // namespace quelmora
