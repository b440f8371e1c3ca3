#include "report/meaning/section_end.h"

#include "report/base/text.h"

namespace quelmora {

namespace {

constexpr std::string_view kRecordStart = "+++ WER";
constexpr std::string_view kNoData = "No Data";

// Most lines are told apart by their first byte.
bool Starts(std::string_view text, std::string_view start) {
  return !text.empty() && text.front() == start.front() && StartsWith(text, start);
}

// The colon that ends a line's label: the first that a path's "C:\" or an
// address's "https:/" does not hold.
size_t LabelColon(std::string_view text) {
  for (size_t at = text.find(':'); at != std::string_view::npos; at = text.find(':', at + 1)) {
    if (at + 1 == text.size() || (text[at + 1] != '\\' && text[at + 1] != '/')) return at;
  }
  return std::string_view::npos;
}

}  // namespace

void SectionEndWatch::OnTitle(size_t row) {
  // Every member afresh, but for the room of its labels.
  end_ = nullptr;
  error_reports_ = in_last_block_ = over_ = false;
  in_record_ = record_has_data_ = first_line_of_record_ = in_last_list_ = false;
  last_label_.clear();
  record_end_.clear();
  labels_ = most_labels_ = 0;
  if (row >= kReportSectionCount || !kReportSections[row].end.known()) return;
  end_ = &kReportSections[row].end;
  error_reports_ = kReportSections[row].shape == SectionShape::kErrorReports;
}

void SectionEndWatch::Watch(std::string_view text) {
  if (!in_last_block_) {
    in_last_block_ = Starts(text, end_->block);
    return;
  }
  if (end_->lines.front().empty()) {
    // The last block is a list, and a blank line ends it.
    over_ = text.empty();
    return;
  }
  for (const std::string_view last : end_->lines) {
    if (!last.empty() && Starts(text, last)) over_ = true;
  }
}

void SectionEndWatch::OnErrorReportLine(std::string_view text) {
  if (Starts(text, kRecordStart)) {
    if (record_has_data_ && labels_ > most_labels_) {
      most_labels_ = labels_;
      record_end_.assign(last_label_);
    }
    in_record_ = true;
    record_has_data_ = false;
    first_line_of_record_ = true;
    labels_ = 0;
    in_last_block_ = Starts(text, end_->block);
    return;
  }
  if (in_last_list_) {
    over_ = text.empty();
    return;
  }
  // The heading before the first record, "Windows Error Reporting:", is none.
  if (text.empty() || !in_record_) return;
  if (first_line_of_record_) {
    first_line_of_record_ = false;
    if (Starts(text, kNoData)) {
      over_ = in_last_block_;
      return;
    }
  }
  record_has_data_ = true;
  const size_t colon = LabelColon(text);
  if (colon == std::string_view::npos) return;
  // The line is trimmed: only blanks before the colon are left to trim.
  size_t end = colon;
  while (end > 0 && IsBlankChar(text[end - 1])) --end;
  const std::string_view label = text.substr(0, end);
  ++labels_;
  if (in_last_block_) {
    if (label == record_end_ && !record_end_.empty()) {
      in_last_list_ = Trim(text.substr(colon + 1)).empty();
      over_ = !in_last_list_;
    }
    return;
  }
  // Only a record with more labels than any before it may give the label
  // its kind ends at.
  if (labels_ > most_labels_) last_label_.assign(label);
}

}  // namespace quelmora
