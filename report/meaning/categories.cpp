#include "report/meaning/categories.h"

#include "report/base/text.h"

namespace quelmora {

void CategoriesReader::Line(std::string_view line, std::string_view trimmed, FactSectionId id,
                            ReadingWriter& writer) {
  if (trimmed.empty()) {
    name_open_ = false;
    return;
  }
  const bool has_comma = trimmed.find(',') != std::string_view::npos;
  if (!has_comma && trimmed.back() == ':') {
    writer.BeginCategory(id, Trim(trimmed.substr(0, trimmed.size() - 1)));
    in_category_ = true;
    name_open_ = false;
    return;
  }
  if (!in_category_) {
    writer.BeginCategory(id, {});
    in_category_ = true;
  }
  if (name_open_ && !line.empty() && IsBlankChar(line.front())) {
    writer.ContinueCategoryEntry(id, trimmed);
    name_open_ = !has_comma;
    return;
  }
  writer.AddCategoryEntry(id, trimmed);
  name_open_ = !has_comma;
}

}  // namespace quelmora
