#include "report/model/list_lines.h"

namespace quelmora {

void AppendDetail(std::string_view fields, std::string& out) {
  // The detail line drops the three fields after the name, but never the
  // last field: when that would leave nothing, everything after the name
  // is kept instead.
  std::string_view rest = fields;
  for (int i = 0; i < 3; ++i) {
    if (const size_t comma = rest.find(','); comma != std::string_view::npos) {
      rest = rest.substr(comma + 1);
    }
  }
  if (rest.empty() && !fields.empty()) rest = fields;
  if (rest == "," && !fields.empty()) rest = fields;
  // Every ",," becomes ",", in one pass from the left without overlap, and
  // a comma at the end of what is left goes.
  const size_t start = out.size();
  for (size_t from = 0; from < rest.size();) {
    const size_t pair = rest.find(",,", from);
    if (pair == std::string_view::npos) {
      out.append(rest.substr(from));
      break;
    }
    out.append(rest.substr(from, pair + 1 - from));
    from = pair + 2;
  }
  if (out.size() > start && out.back() == ',') out.pop_back();
}

size_t ListLines::size() const {
  if (!numbered_) return list_.lines.size();
  size_t lines = 0;
  const size_t count = list_.entries.size();
  for (size_t i = 0; i < count; ++i) lines += list_.entries[i].has_fields() ? 3 : 1;
  if (count > 0 && list_.entries[count - 1].has_fields()) {
    // The empty line after the last entry, and its detail line when blank.
    std::string detail;
    AppendDetail(reading_.Text(list_.entries[count - 1].fields()), detail);
    lines -= IsBlank(detail) ? 2 : 1;
  }
  return lines;
}

}  // namespace quelmora
