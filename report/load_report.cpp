#include "report/load_report.h"

#include <exception>
#include <utility>

#include "report/decode.h"
#include "report/split_lines.h"

namespace quelmora {

namespace {

// Buffers up to this size are kept for the next report: real reports are
// below it (the largest seen is 190 KB); above it the memory matters more
// than the time, and a large report's raw bytes must not stay while it is
// interpreted.
constexpr size_t kKeptBufferBytes = size_t{512} << 10;

template <typename Buffer>
void GiveBackIfLarge(Buffer& buffer) {
  if (buffer.capacity() * sizeof(typename Buffer::value_type) > kKeptBufferBytes) {
    Buffer().swap(buffer);
  }
}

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
  }
  return {};
}

}  // namespace

ReportResult InterpretReportBytes(std::string_view bytes, CodePageChoice code_page) {
  const TextLines lines = SplitLines(DecodeReportText(bytes, code_page));
  ReportResult result = InterpretReport(lines);
  result.facts = ReadFacts(lines);
  return result;
}

std::string DescribeLoadError(const LoadError& error) {
  std::string text(FailureWords(error.failure));
  if (error.call) text += ": " + ErrorWords(error.call.codes, error.call.code);
  return text;
}

ReportResult ReportReader::Read(const NativePath& path, LoadError* error) {
  return ReadWith([&](CallFailure& failed) { return ReadFileBytes(path, bytes_, &failed); }, error);
}

ReportResult ReportReader::ReadStandardInput(LoadError* error) {
  return ReadWith([&](CallFailure& failed) { return quelmora::ReadStandardInput(bytes_, &failed); },
                  error);
}

template <typename ReadBytes>
ReportResult ReportReader::ReadWith(ReadBytes read_bytes, LoadError* error) {
  Set(error, LoadFailure::kNone);
  try {
    CallFailure failed;
    if (!read_bytes(failed)) {
      Set(error, {IsNotFound(failed) ? LoadFailure::kMissing : LoadFailure::kUnreadable, failed});
      GiveBackIfLarge(bytes_);
      return {};
    }
    DecodeReportText(bytes_, code_page_, decoder_, text_);
    // The raw bytes are let go before interpreting a large report, to keep
    // the peak low.
    GiveBackIfLarge(bytes_);
    if (text_.empty()) {
      Set(error, LoadFailure::kNoText);
      return {};
    }
    SplitLinesInPlace(text_, ends_);
    TextLines lines(std::move(text_), std::move(ends_));
    ReportResult result = InterpretReport(lines);
    result.facts = ReadFacts(lines);
    lines.Release(text_, ends_);
    GiveBackIfLarge(text_);
    GiveBackIfLarge(ends_);
    if (!result.ok()) Set(error, LoadFailure::kNoVersion);
    return result;
  } catch (const std::exception&) {
    // Out of memory for a huge file and the like: the reading failed.
    bytes_ = {};
    text_ = {};
    ends_ = {};
    Set(error, LoadFailure::kUnreadable);
    return {};
  }
}

ReportResult LoadReport(const NativePath& path, LoadError* error, CodePageChoice code_page) {
  return ReportReader(code_page).Read(path, error);
}

}  // namespace quelmora
