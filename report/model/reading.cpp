#include "report/model/reading.h"

#include "report/base/text.h"

namespace quelmora {

std::optional<std::string_view> ObjectView::Find(LabelId label) const {
  for (size_t i = 0; i < size(); ++i) {
    if ((*this)[i].label == label) return reading_->Text((*this)[i].value);
  }
  return std::nullopt;
}

std::optional<std::string_view> ObjectView::Find(std::string_view label) const {
  const LabelId id = reading_->labels.Find(label, reading_->text);
  if (id == kNoLabel) return std::nullopt;
  return Find(id);
}

std::string_view ObjectView::ValueOf(std::string_view label) const {
  return Trim(Find(label).value_or(std::string_view()));
}

}  // namespace quelmora
