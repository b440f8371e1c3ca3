// What a file that is no report looks like, told from its first bytes: a
// support desk's mailbox holds programs, pictures, archives with the report
// inside, and the XML form of the report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quelmora {

enum class FileLook : std::uint8_t {
  kUnknown,
  kProgram,
  kImage,
  kArchive,
  kPdf,
  kReportXml,  // the XML form that the diagnostic tool writes with /x
};

struct FileKind {
  FileLook look = FileLook::kUnknown;
  std::string_view format;  // "PNG", "zip", ...; empty when it says nothing more

  bool operator==(const FileKind&) const = default;
};

// The kind of file whose first bytes (a few kilobytes, the byte-order mark
// included) these are.
FileKind FileKindOf(std::string_view first_bytes);

// "a program", "an image (PNG)", "the XML form of a report; save the report
// with dxdiag /t instead", ...; empty for kUnknown.
std::string DescribeFileKind(const FileKind& kind);

}  // namespace quelmora
