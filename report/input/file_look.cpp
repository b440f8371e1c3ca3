#include "report/input/file_look.h"

namespace quelmora {

namespace {

struct Signature {
  std::string_view bytes;  // at the very start
  FileLook look;
  std::string_view format;
};

// The signatures that files of these kinds start with.
constexpr Signature kSignatures[] = {
    {"MZ", FileLook::kProgram, "Windows"},
    {"\x7F"
     "ELF",
     FileLook::kProgram, "ELF"},
    {"\x89PNG\r\n\x1A\n", FileLook::kImage, "PNG"},
    {"\xFF\xD8\xFF", FileLook::kImage, "JPEG"},
    {"GIF87a", FileLook::kImage, "GIF"},
    {"GIF89a", FileLook::kImage, "GIF"},
    {"BM", FileLook::kImage, "BMP"},
    {"PK\x03\x04", FileLook::kArchive, "zip"},
    {"PK\x05\x06", FileLook::kArchive, "zip"},
    {"7z\xBC\xAF\x27\x1C", FileLook::kArchive, "7z"},
    {"Rar!\x1A\x07", FileLook::kArchive, "RAR"},
    {"\x1F\x8B", FileLook::kArchive, "gzip"},
    {"MSCF", FileLook::kArchive, "cab"},
    {"%PDF-", FileLook::kPdf, ""},
};

// The XML form's root element, in UTF-8 or ASCII and in UTF-16 of either
// byte order: the XML form is written in UTF-16.
constexpr std::string_view kReportXmlRoots[] = {
    "<DxDiag>",
    {"<\0D\0x\0D\0i\0a\0g\0>\0", 16},
    {"\0<\0D\0x\0D\0i\0a\0g\0>", 16},
};

}  // namespace

FileKind FileKindOf(std::string_view first_bytes) {
  for (const Signature& signature : kSignatures) {
    if (first_bytes.substr(0, signature.bytes.size()) == signature.bytes) {
      return {signature.look, signature.format};
    }
  }
  for (const std::string_view root : kReportXmlRoots) {
    if (first_bytes.find(root) != std::string_view::npos) return {FileLook::kReportXml, {}};
  }
  return {};
}

std::string DescribeFileKind(const FileKind& kind) {
  auto with_format = [&](std::string words) {
    return kind.format.empty() ? words : words + " (" + std::string(kind.format) + ")";
  };
  switch (kind.look) {
    case FileLook::kUnknown:
      return {};
    case FileLook::kProgram:
      return with_format("a program");
    case FileLook::kImage:
      return with_format("an image");
    case FileLook::kArchive:
      return with_format("an archive") + "; unpack the report from it first";
    case FileLook::kPdf:
      return "a PDF document";
    case FileLook::kReportXml:
      return "the XML form of a report; save the report with dxdiag /t instead";
  }
  return {};
}

}  // namespace quelmora
