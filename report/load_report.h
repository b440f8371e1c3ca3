// From a report file or its bytes to what the window shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "report/base/call_failure.h"
#include "report/base/memory_settings.h"
#include "report/encoding/code_page.h"
#include "report/input/file_look.h"
#include "report/input/read_file.h"
#include "report/model/reading.h"
#include "report/report_stream.h"

namespace quelmora {

// The version, the five lists, the facts and the verdict of a report's
// bytes; of the first report, when they hold several.
Reading InterpretReportBytes(std::string_view bytes,
                             CodePageChoice code_page = CodePageChoice::System());
// Every report the bytes hold, at least one.
std::vector<Reading> InterpretReportsInBytes(std::string_view bytes,
                                             CodePageChoice code_page = CodePageChoice::System());

// Why a report gave no result.
enum class LoadFailure {
  kNone,
  kMissing,     // no file at the path
  kUnreadable,  // the file cannot be opened or read
  kNoVersion,   // read, but no line gives a version
  kNoText,      // read, but empty or only a byte-order mark: no text at all
  kNotReport,   // read, but no section title and no line of System Information
};

// The failure and, when a call failed, that call with its code.
struct LoadError {
  LoadError() = default;
  // A failure that no call told of.
  LoadError(LoadFailure failure, CallFailure call = {}) : failure(failure), call(call) {}

  LoadFailure failure = LoadFailure::kNone;
  CallFailure call;
  // For kNotReport: what the file looks like instead.
  FileKind kind;
};

// Why a report that the text held gave no result, or kNone for one that
// did: no version line, or no report at all.
LoadError ErrorOfReport(const Reading& report);

// What went wrong, in words a support desk understands, starting with the
// failure's own: "the file is missing", "the file cannot be read", "the
// report has no version line", "the file holds no text", "the file is not
// a report", then the call's words when a call failed ("the file cannot be
// read: access denied"), or what a file that is no report looks like ("the
// file is not a report: it looks like an image (PNG)"). Empty for none.
std::string DescribeLoadError(const LoadError& error);

// Reads reports one after another, each in one pass through one buffer of
// a fixed size (two passes when --code-page auto must first look at all of
// a report's bytes), so that reading a report takes no fresh memory for
// its text; the buffer is kept from one report to the next. Only what is
// read out of a report (the version, the lists, the facts) grows with it,
// and a file of several reports hands each on as soon as it has ended.
class ReportReader {
 public:
  // `code_page` decides how a report without a byte-order mark is read;
  // `read_facts` the sections whose facts are read, for an output that
  // shows only those: FactSectionSet::None() reads only what the window
  // shows (the version, the lists, the verdict).
  explicit ReportReader(CodePageChoice code_page = CodePageChoice::System(),
                        FactSectionSet read_facts = FactSectionSet::All())
      : code_page_(code_page), read_facts_(read_facts) {}

  // Every report of a file, to `each` as it ends, in file order: at least
  // one. A missing, unreadable or empty file gives one reading that is not
  // ok(), and its failure with the call that failed; a report that has no
  // version line or is no report gives its own. A file that cannot be read
  // to its end after some of its reports were handed on gives its failure
  // as one reading more. Never throws; never changes the file.
  using EachReading = std::function<void(Reading&&, ReportPlace, const LoadError&)>;
  void ReadEach(const NativePath& path, const EachReading& each);
  // The same for standard input, read to its end.
  void ReadEachFromStandardInput(const EachReading& each);

  // All the reports of a file at once, at least one; `error` (when given)
  // says why a missing, unreadable or empty file gave none, or why a file
  // of one report gave no result.
  std::vector<Reading> ReadReports(const NativePath& path, LoadError* error = nullptr);
  std::vector<Reading> ReadReportsFromStandardInput(LoadError* error = nullptr);
  // The first report only: a report that the diagnostic tool has just
  // written holds one.
  Reading Read(const NativePath& path, LoadError* error = nullptr);

 private:
  void ReadFrom(FileReader& file, const EachReading& each);
  // The first piece into `first_`: at least as much as the longest mark or
  // signature, unless the file is shorter.
  bool ReadFirst(FileReader& file, CallFailure& failed);
  // How the text is read: by its mark, else by the code page choice, which
  // for --code-page auto may read the whole input first (ScanForCodePage).
  bool ChooseEncoding(FileReader& file, TextEncoding& encoding, CallFailure& failed);
  // Feeds the scan the bytes before the first NUL until it decides; then
  // reads again from the start, or, for an input that cannot be read
  // twice, holds the whole of it in `bytes_`.
  bool ScanForCodePage(FileReader& file, CodePageScan& scan, CallFailure& failed);
  // The bytes [from, from + size) of a file that can be read again.
  bool ReadRange(FileReader& file, size_t from, size_t size, std::string& out, CallFailure& failed);
  // Feeds the text to the stream: the input held, or from the first piece
  // on, its mark left out.
  bool StreamText(FileReader& file, ReportStream& stream, const TextEncoding& encoding,
                  CallFailure& failed);
  // Gives the held input back, keeping a small one's room for the next.
  void ForgetHeldInput();

  CodePageChoice code_page_;
  FactSectionSet read_facts_;
  CodePageDecoder decoder_;
  std::string buffer_;      // the pieces read, one at a time
  std::string_view first_;  // the first piece, in `buffer_`
  std::string bytes_;       // a whole input that cannot be read twice
  bool held_ = false;       // whether `bytes_` holds the input
};

// One report read by a reader of its own.
Reading LoadReport(const NativePath& path, LoadError* error = nullptr,
                   CodePageChoice code_page = CodePageChoice::System(),
                   FactSectionSet read_facts = FactSectionSet::All());

}  // namespace quelmora
