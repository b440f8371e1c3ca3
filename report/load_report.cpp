#include "report/load_report.h"

#include <exception>
#include <utility>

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

std::string_view FailureWords(LoadFailure failure) {
  switch (failure) {
    case LoadFailure::kNone:
      return {};
    case LoadFailure::kMissing:
      return "the file is missing";
    case LoadFailure::kUnreadable:
      return "the file cannot be read";
    case LoadFailure::kNoVersion:
      return "the report has no version line";
    case LoadFailure::kNoText:
      return "the file holds no text";
    case LoadFailure::kNotReport:
      return "the file is not a report";
  }
  return {};
}

std::vector<ReportResult> Failed(LoadError* error, LoadError why) {
  Set(error, why);
  std::vector<ReportResult> reports(1);
  return reports;
}

}  // namespace

std::vector<ReportResult> InterpretReportsInBytes(std::string_view bytes,
                                                  CodePageChoice code_page) {
  CodePageDecoder decoder;
  const TextEncoding encoding = ChooseEncoding(bytes, code_page);
  ReportStream stream(encoding, decoder, FileKindOf(bytes.substr(0, kReportPieceBytes)));
  stream.Feed(bytes.substr(DetectByteOrderMark(bytes).size));
  return stream.Finish();
}

ReportResult InterpretReportBytes(std::string_view bytes, CodePageChoice code_page) {
  return std::move(InterpretReportsInBytes(bytes, code_page).front());
}

LoadError ErrorOfReport(const ReportResult& report) {
  if (report.ok()) return {};
  if (!report.verdict.is_report) {
    LoadError error(LoadFailure::kNotReport);
    error.kind = report.verdict.kind;
    return error;
  }
  return LoadError(LoadFailure::kNoVersion);
}

std::string DescribeLoadError(const LoadError& error) {
  std::string text(FailureWords(error.failure));
  if (error.call) text += ": " + ErrorWords(error.call.codes, error.call.code);
  if (error.failure == LoadFailure::kNotReport) {
    if (const std::string kind = DescribeFileKind(error.kind); !kind.empty()) {
      text += ": it looks like " + kind;
    }
  }
  return text;
}

std::vector<ReportResult> ReportReader::ReadReports(const NativePath& path, LoadError* error) {
  Set(error, LoadFailure::kNone);
  FileReader file;
  CallFailure failed;
  if (!file.Open(path, &failed)) {
    return Failed(error,
                  {IsNotFound(failed) ? LoadFailure::kMissing : LoadFailure::kUnreadable, failed});
  }
  return ReadFrom(file, error);
}

std::vector<ReportResult> ReportReader::ReadReportsFromStandardInput(LoadError* error) {
  Set(error, LoadFailure::kNone);
  FileReader input;
  CallFailure failed;
  if (!input.OpenStandardInput(&failed)) return Failed(error, {LoadFailure::kUnreadable, failed});
  return ReadFrom(input, error);
}

ReportResult ReportReader::Read(const NativePath& path, LoadError* error) {
  return std::move(ReadReports(path, error).front());
}

std::vector<ReportResult> ReportReader::ReadFrom(FileReader& file, LoadError* error) {
  try {
    CallFailure failed;
    auto unreadable = [&] { return Failed(error, {LoadFailure::kUnreadable, failed}); };
    buffer_.resize(kReportPieceBytes);
    // The first piece: at least as much as the longest mark, unless the
    // file is shorter.
    std::string_view first;
    auto read_first = [&] {
      size_t have = 0;
      for (size_t got = 1; have < kSignatureBytes && got > 0;) {
        if (!file.Read(buffer_.data() + have, buffer_.size() - have, got, &failed)) return false;
        have += got;
      }
      first = std::string_view(buffer_.data(), have);
      return true;
    };
    if (!read_first()) return unreadable();
    const ByteOrderMark mark = DetectByteOrderMark(first);
    const FileKind kind = FileKindOf(first);
    TextEncoding encoding{mark.encoding, 0, CodePageReason::kByteOrderMark};
    bool whole_in_memory = false;
    if (mark.encoding == Encoding::kAnsi) {
      if (code_page_.kind != CodePageChoice::Kind::kAuto) {
        const ChosenCodePage chosen = ChooseCodePage({}, code_page_);
        encoding.code_page = chosen.code_page;
        encoding.reason = chosen.reason;
      } else {
        // The choice looks at the bytes before the first NUL, all of them
        // unless it is made sooner: a first pass, then the reading from the
        // start. An input that cannot be read twice is held whole.
        CodePageScan scan;
        bool ended = false;
        auto look = [&](std::string_view piece) {
          const size_t nul = piece.find('\0');
          scan.Feed(piece.substr(0, nul));
          ended = nul != std::string_view::npos;
        };
        look(first);
        if (!scan.Decided() && !ended) {
          if (!file.CanRewind()) {
            bytes_.assign(first);
            whole_in_memory = true;
          }
          // Whether the first piece is still in the buffer: a report of
          // one piece is not read twice.
          bool first_kept = true;
          for (size_t got = 1; got > 0 && !ended && !scan.Decided();) {
            if (!file.Read(buffer_.data(), buffer_.size(), got, &failed)) return unreadable();
            if (got > 0) first_kept = false;
            const std::string_view piece(buffer_.data(), got);
            if (whole_in_memory) bytes_.append(piece);
            look(piece);
          }
          if (whole_in_memory) {
            // What the choice did not need to see is still to be read.
            for (size_t got = 1; got > 0;) {
              if (!file.Read(buffer_.data(), buffer_.size(), got, &failed)) return unreadable();
              bytes_.append(buffer_.data(), got);
            }
          } else if (!first_kept) {
            // Read again from the start: the mark is read anew.
            if (!file.Rewind(&failed) || !read_first()) return unreadable();
          }
        }
        encoding.code_page = scan.Choice();
        encoding.reason = scan.Reason();
      }
    }

    ReportStream stream(encoding, decoder_, kind);
    if (whole_in_memory) {
      stream.Feed(std::string_view(bytes_));
      if (bytes_.capacity() > kKeptInputBytes) std::string().swap(bytes_);
      bytes_.clear();
    } else {
      bool more = stream.Feed(first.substr(mark.size));
      for (size_t got = 1; more && got > 0;) {
        if (!file.Read(buffer_.data(), buffer_.size(), got, &failed)) return unreadable();
        if (got > 0) more = stream.Feed(std::string_view(buffer_.data(), got));
      }
    }
    std::vector<ReportResult> reports = stream.Finish();
    if (!stream.HadText()) return Failed(error, LoadFailure::kNoText);
    if (reports.size() == 1) Set(error, ErrorOfReport(reports.front()));
    return reports;
  } catch (const std::exception&) {
    // Out of memory for a huge report and the like: the reading failed.
    bytes_ = {};
    return Failed(error, LoadFailure::kUnreadable);
  }
}

ReportResult LoadReport(const NativePath& path, LoadError* error, CodePageChoice code_page) {
  return ReportReader(code_page).Read(path, error);
}

}  // namespace quelmora
