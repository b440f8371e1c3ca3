#include "report/meaning/report_verdict.h"

#include "report/base/text.h"
#include "report/encoding/text_convert.h"

namespace quelmora {

namespace {

// Labels that every generation writes in "System Information" and that no
// other text is likely to start a line with: a line of them makes a text a
// report, even a fragment without its title.
constexpr std::string_view kSystemLabels[] = {
    "Time of this report",
    "Machine name",
    "Operating System",
    "Language",
    "System Manufacturer",
    "System Model",
    "BIOS",
    "Processor",
    "Memory",
    "Page File",
    "Windows Dir",
    "DirectX Version",
    "DxDiag Version",
    "DX Setup Parameters",
};

constexpr std::string_view kDxDiagVersion = "DxDiag Version";

bool EndsSection(const SectionEnd& end, std::string_view text) {
  if (end.lines.front().empty()) return true;
  for (const std::string_view last : end.lines) {
    if (!last.empty() && StartsWith(text, last)) return true;
  }
  return false;
}

std::string Quoted(std::string_view title) {
  std::string quoted(1, '"');
  AppendValidUtf8(title, quoted);
  quoted += '"';
  return quoted;
}

// "10.00" of "10.00.".
std::string_view GenerationName(const ToolGeneration& generation) {
  std::string_view name = generation.dxdiag_version;
  if (!name.empty() && name.back() == '.') name.remove_suffix(1);
  return name;
}

}  // namespace

void VerdictReader::OnTitle(std::string_view title) {
  ++titles_;
  last_title_.assign(title);
  last_row_ = ReportSectionOf(title);
  if (last_row_ < kReportSectionCount && last_row_ + 1 > furthest_row_) {
    furthest_row_ = last_row_ + 1;
  }
  body_after_title_ = false;
  end_block_ = false;
  end_line_ = false;
}

void VerdictReader::OnLine(std::string_view text, LineKind kind) {
  // A title right after its opening dashes, whose closing dashes never
  // came: the text was cut inside the title's lines. Most lines follow no
  // dashes, and nothing is looked up for them.
  if (ends_with_dashes_ || unclosed_row_ != kReportSectionCount) {
    unclosed_row_ =
        ends_with_dashes_ && kind == LineKind::kBody ? ReportSectionOf(text) : kReportSectionCount;
  }
  ends_with_dashes_ = kind == LineKind::kDashes;
  if (kind != LineKind::kBody) return;
  body_after_title_ = true;
  if (!system_line_ || dxdiag_version_.empty()) {
    const size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
      const std::string_view label = Trim(text.substr(0, colon));
      for (const std::string_view system_label : kSystemLabels) {
        if (label == system_label) system_line_ = true;
      }
      if (label == kDxDiagVersion && dxdiag_version_.empty()) {
        dxdiag_version_.assign(Trim(text.substr(colon + 1)));
      }
    }
  }
  if (last_row_ < kReportSectionCount) {
    const SectionEnd& end = kReportSections[last_row_].end;
    if (end.known()) {
      if (end_block_ && EndsSection(end, text)) end_line_ = true;
      if (StartsWith(text, end.block)) end_block_ = true;
    }
  }
}

std::string VerdictReader::Partial(const Reading& reading, bool unended_last_line,
                                   bool& cut) const {
  cut = false;
  // Fragments pasted into a mail, and edited copies, lack what every whole
  // report has.
  const bool system = reading.Found(FactSectionId::kSystem);
  const bool devices = reading.Found(FactSectionId::kDisplayDevices) ||
                       reading.Found(FactSectionId::kSoundDevices) ||
                       reading.Found(FactSectionId::kSoundCaptureDevices);
  if (!system && !devices) {
    return "this looks like part of a report: it has no System Information and no device "
           "section";
  }
  if (!system) return "this looks like part of a report: it has no System Information";
  if (!devices) return "this looks like part of a report: it has no device section";

  // A cut: the report stops before the section that every whole report of
  // its generation reaches, or inside a section whose end is known.
  cut = true;
  if (!body_after_title_) {
    return "the report ends with the title " + Quoted(last_title_) + " and nothing below it";
  }
  if (unclosed_row_ < kReportSectionCount) {
    return "the report ends with the title " + Quoted(kReportSections[unclosed_row_].title) +
           " and nothing below it";
  }
  if (ends_with_dashes_) {
    return "the report ends with a line of dashes after " + Quoted(last_title_) +
           "; the next section is missing";
  }
  const ToolGeneration* generation = ToolGenerationOf(dxdiag_version_);
  if (generation && furthest_row_ <= ReportSectionOf(generation->last_section)) {
    return "the report ends inside " + Quoted(last_title_) + "; the sections after it are missing";
  }
  if ((!generation || generation->section_ends_known) && EndsInsideKnownEnd()) {
    return "the report ends inside " + Quoted(last_title_) + ", before that section's end";
  }
  if (glued_end_) return "its last line has no line end and another report follows";
  if (unended_last_line) return "the last line is cut: the file ends without a line end";
  cut = false;
  return {};
}

bool VerdictReader::EndsInsideKnownEnd() const {
  return last_row_ < kReportSectionCount && kReportSections[last_row_].end.known() &&
         !(end_block_ && end_line_);
}

// A report that no rule calls partial, where the rules cannot tell that it
// is whole: the generation's last section is not known, whole reports of
// the generation do not all write the section it lacks, or how its last
// section ends is not known for the generation.
std::string VerdictReader::MayBeCut() const {
  const ToolGeneration* generation = ToolGenerationOf(dxdiag_version_);
  if (!generation) {
    if (dxdiag_version_.empty()) {
      return "it does not say which DxDiag wrote it, so its last section is not known";
    }
    return "its DxDiag version is not one whose last section is known";
  }
  if (!generation->usually_after.empty() &&
      furthest_row_ <= ReportSectionOf(generation->usually_after)) {
    return "it ends without " + Quoted(generation->usually_after) + ", which most DxDiag " +
           std::string(GenerationName(*generation)) + " reports write after " +
           Quoted(generation->last_section);
  }
  if (!generation->section_ends_known && EndsInsideKnownEnd()) {
    return "it ends inside " + Quoted(last_title_) + ", whose end in DxDiag " +
           std::string(GenerationName(*generation)) + " reports is not known";
  }
  return {};
}

ReportVerdict VerdictReader::Finish(const Reading& reading, bool unended_last_line) const {
  ReportVerdict verdict;
  verdict.is_report = titles_ > 0 || system_line_;
  if (verdict.is_report) verdict.partial = Partial(reading, unended_last_line, verdict.cut);
  if (verdict.is_report && verdict.partial.empty()) verdict.may_be_cut = MayBeCut();
  return verdict;
}

}  // namespace quelmora
