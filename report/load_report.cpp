#include "report/load_report.h"

#include <exception>
#include <utility>

#include "report/base/failure_table.h"
#include "report/encoding/decode.h"
#include "report/report_stream.h"

namespace quelmora {

namespace {

// The first read takes at least this much, unless the file is shorter: the
// longest byte-order mark and the longest signature of a file that is no
// report (file_look.h).
constexpr size_t kSignatureBytes = 8;

void Set(LoadError* error, LoadError why) {
  if (error) *error = why;
}

// Why a saved file gave no result; the call's words follow when one failed.
constexpr FailureRow<LoadFailure> kLoadFailures[] = {
    {LoadFailure::kNone, {}},
    {LoadFailure::kMissing, {"the file is missing", true}},
    {LoadFailure::kUnreadable, {"the file cannot be read", true}},
    {LoadFailure::kNoVersion, {"the report has no version line"}},
    {LoadFailure::kNoText, {"the file holds no text"}},
    {LoadFailure::kNotReport, {"the file is not a report"}},
};
static_assert(RowsInOrder(kLoadFailures));

// Every reading of a file kept, and the file's failure.
class Collected {
 public:
  ReportReader::EachReading Each() {
    return [this](Reading&& reading, ReportPlace, const LoadError& error) {
      if (readings_.empty() || IsFileFailure(error)) error_ = error;
      readings_.push_back(std::move(reading));
    };
  }
  std::vector<Reading> Take(LoadError* error) {
    // Of a file of several reports, ErrorOfReport tells each one's.
    if (readings_.size() > 1 && !IsFileFailure(error_)) error_ = {};
    Set(error, error_);
    return std::move(readings_);
  }

 private:
  static bool IsFileFailure(const LoadError& error) {
    return error.failure == LoadFailure::kMissing || error.failure == LoadFailure::kUnreadable ||
           error.failure == LoadFailure::kNoText;
  }
  std::vector<Reading> readings_;
  LoadError error_;
};

}  // namespace

std::vector<Reading> InterpretReportsInBytes(std::string_view bytes, CodePageChoice code_page) {
  CodePageDecoder decoder;
  const TextEncoding encoding = ChooseEncoding(bytes, code_page);
  std::vector<Reading> readings;
  ReportStream stream(
      encoding, decoder, FileKindOf(bytes.substr(0, kReportPieceBytes)), FactSectionSet::All(),
      [&](Reading&& reading, ReportPlace) { readings.push_back(std::move(reading)); });
  stream.Feed(bytes.substr(MarkBytes(encoding)));
  stream.Finish();
  return readings;
}

Reading InterpretReportBytes(std::string_view bytes, CodePageChoice code_page) {
  return std::move(InterpretReportsInBytes(bytes, code_page).front());
}

LoadError ErrorOfReport(const Reading& report) {
  if (report.ok()) return {};
  if (!report.verdict.is_report) {
    LoadError error(LoadFailure::kNotReport);
    error.kind = report.verdict.kind;
    return error;
  }
  return LoadError(LoadFailure::kNoVersion);
}

std::string DescribeLoadError(const LoadError& error) {
  std::string text = Said(WordsOf(kLoadFailures, error.failure), error.call);
  if (error.failure == LoadFailure::kNotReport) {
    if (const std::string kind = DescribeFileKind(error.kind); !kind.empty()) {
      text += ": it looks like " + kind;
    }
  }
  return text;
}

void ReportReader::ReadEach(const NativePath& path, const EachReading& each) {
  FileReader file;
  CallFailure failed;
  if (!file.Open(path, &failed)) {
    each(Reading(), {},
         {IsNotFound(failed) ? LoadFailure::kMissing : LoadFailure::kUnreadable, failed});
    return;
  }
  ReadFrom(file, each);
}

void ReportReader::ReadEachFromStandardInput(const EachReading& each) {
  FileReader input;
  CallFailure failed;
  if (!input.OpenStandardInput(&failed)) {
    each(Reading(), {}, {LoadFailure::kUnreadable, failed});
    return;
  }
  ReadFrom(input, each);
}

std::vector<Reading> ReportReader::ReadReports(const NativePath& path, LoadError* error) {
  Collected collected;
  ReadEach(path, collected.Each());
  return collected.Take(error);
}

std::vector<Reading> ReportReader::ReadReportsFromStandardInput(LoadError* error) {
  Collected collected;
  ReadEachFromStandardInput(collected.Each());
  return collected.Take(error);
}

Reading ReportReader::Read(const NativePath& path, LoadError* error) {
  return std::move(ReadReports(path, error).front());
}

bool ReportReader::ReadFirst(FileReader& file, CallFailure& failed) {
  size_t have = 0;
  for (size_t got = 1; have < kSignatureBytes && got > 0;) {
    if (!file.Read(buffer_.data() + have, buffer_.size() - have, got, &failed)) return false;
    have += got;
  }
  first_ = std::string_view(buffer_.data(), have);
  return true;
}

bool ReportReader::ScanForCodePage(FileReader& file, CodePageScan& scan, CallFailure& failed) {
  bool ended = false;
  auto look = [&](std::string_view piece) {
    const size_t nul = piece.find('\0');
    scan.Feed(piece.substr(0, nul));
    ended = nul != std::string_view::npos;
  };
  look(first_);
  if (scan.Decided() || ended) return true;
  held_ = !file.CanRewind();
  if (held_) bytes_.assign(first_);
  // Whether the first piece is still in the buffer: a report of one piece
  // is not read twice.
  bool first_kept = true;
  for (size_t got = 1; got > 0 && !ended && !scan.Decided();) {
    if (!file.Read(buffer_.data(), buffer_.size(), got, &failed)) return false;
    if (got > 0) first_kept = false;
    const std::string_view piece(buffer_.data(), got);
    if (held_) bytes_.append(piece);
    look(piece);
  }
  if (held_) {
    // What the choice did not need to see is still to be read.
    for (size_t got = 1; got > 0;) {
      if (!file.Read(buffer_.data(), buffer_.size(), got, &failed)) return false;
      bytes_.append(buffer_.data(), got);
    }
    return true;
  }
  // Read again from the start: the first piece anew.
  return first_kept || (file.Rewind(&failed) && ReadFirst(file, failed));
}

bool ReportReader::ChooseEncoding(FileReader& file, TextEncoding& encoding, CallFailure& failed) {
  encoding = {EncodingOfMark(first_), 0, CodePageReason::kByteOrderMark};
  if (encoding.encoding != Encoding::kAnsi) return true;
  if (code_page_.kind == CodePageChoice::Kind::kAuto) {
    // UTF-16 that lost its mark, as report-dump alone reads it: the
    // window reads its own report, written a moment before.
    encoding = {EncodingOfUnmarkedUtf16(first_), 0, CodePageReason::kNulBytes};
    if (encoding.encoding != Encoding::kAnsi) return true;
  }
  if (code_page_.kind != CodePageChoice::Kind::kAuto) {
    const ChosenCodePage chosen = ChooseCodePage({}, code_page_);
    encoding.code_page = chosen.code_page;
    encoding.reason = chosen.reason;
    return true;
  }
  // The choice looks at the bytes before the first NUL, all of them unless
  // it is made sooner: a first pass, then the reading from the start.
  CodePageScan scan;
  if (!ScanForCodePage(file, scan, failed)) return false;
  std::string second_opinion;
  if (scan.WantsSecondOpinion()) {
    const size_t from = scan.SecondOpinionFrom();
    const size_t size = scan.SecondOpinionSize();
    if (held_) {
      scan.SecondOpinionText(std::string_view(bytes_).substr(from, size));
    } else if (from + size <= first_.size()) {
      // All of them in the first piece, which the buffer holds again.
      scan.SecondOpinionText(first_.substr(from, size));
    } else {
      // The bytes the detector is to see, read again, and the reading
      // back at the start.
      if (!ReadRange(file, from, size, second_opinion, failed) || !file.Rewind(&failed) ||
          !ReadFirst(file, failed)) {
        return false;
      }
      scan.SecondOpinionText(second_opinion);
    }
  }
  encoding.code_page = scan.Choice();
  encoding.reason = scan.Reason();
  return true;
}

bool ReportReader::ReadRange(FileReader& file, size_t from, size_t size, std::string& out,
                             CallFailure& failed) {
  if (!file.Rewind(&failed)) return false;
  out.clear();
  for (size_t at = 0, got = 1; got > 0 && at < from + size; at += got) {
    if (!file.Read(buffer_.data(), buffer_.size(), got, &failed)) return false;
    const std::string_view piece(buffer_.data(), got);
    if (at + got > from) out.append(piece.substr(from > at ? from - at : 0, from + size - at));
  }
  if (out.size() > size) out.resize(size);
  return true;
}

bool ReportReader::StreamText(FileReader& file, ReportStream& stream, const TextEncoding& encoding,
                              CallFailure& failed) {
  if (held_) {
    stream.Feed(std::string_view(bytes_));
    return true;
  }
  bool more = stream.Feed(first_.substr(MarkBytes(encoding)));
  for (size_t got = 1; more && got > 0;) {
    if (!file.Read(buffer_.data(), buffer_.size(), got, &failed)) return false;
    if (got > 0) more = stream.Feed(std::string_view(buffer_.data(), got));
  }
  return true;
}

void ReportReader::ReadFrom(FileReader& file, const EachReading& each) {
  held_ = false;
  size_t delivered = 0;
  // A failure of the file: one reading that gives no result, after those
  // handed on already.
  auto failed = [&](LoadError why) { each(Reading(), {delivered + 1, delivered > 0}, why); };
  try {
    CallFailure failed_call;
    buffer_.resize(kReportPieceBytes);
    TextEncoding encoding;
    if (!ReadFirst(file, failed_call)) return failed({LoadFailure::kUnreadable, failed_call});
    const FileKind kind = FileKindOf(first_);
    if (!ChooseEncoding(file, encoding, failed_call)) {
      ForgetHeldInput();
      return failed({LoadFailure::kUnreadable, failed_call});
    }
    const ReportStream* reading_stream = nullptr;
    bool finishing = false;
    ReportStream stream(encoding, decoder_, kind, read_facts_,
                        [&](Reading&& reading, ReportPlace place) {
                          ++delivered;
                          if (finishing && !reading_stream->HadText()) {
                            // No text at all: nothing was read of it.
                            each(Reading(), place, LoadError(LoadFailure::kNoText));
                            return;
                          }
                          const LoadError error = ErrorOfReport(reading);
                          each(std::move(reading), place, error);
                        });
    reading_stream = &stream;
    const bool streamed = StreamText(file, stream, encoding, failed_call);
    ForgetHeldInput();
    if (!streamed) return failed({LoadFailure::kUnreadable, failed_call});
    finishing = true;
    stream.Finish();
  } catch (const std::exception&) {
    // Out of memory for a huge report and the like: the reading failed.
    bytes_ = {};
    held_ = false;
    failed(LoadFailure::kUnreadable);
  }
}

void ReportReader::ForgetHeldInput() {
  if (bytes_.capacity() > kKeptInputBytes) std::string().swap(bytes_);
  bytes_.clear();
  held_ = false;
}

Reading LoadReport(const NativePath& path, LoadError* error, CodePageChoice code_page,
                   FactSectionSet read_facts) {
  return ReportReader(code_page, read_facts).Read(path, error);
}

}  // namespace quelmora
