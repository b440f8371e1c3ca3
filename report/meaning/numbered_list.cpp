#include "report/meaning/numbered_list.h"

namespace quelmora {

namespace {

std::u16string_view AfterFirstComma(std::u16string_view text) {
  return text.substr(text.find(u',') + 1);
}

// "12. " for entry 12, in `buffer`.
std::u16string_view NumberPrefix(size_t number, char16_t (&buffer)[kMaxNumberPrefix]) {
  size_t at = kMaxNumberPrefix;
  buffer[--at] = u' ';
  buffer[--at] = u'.';
  do {
    buffer[--at] = static_cast<char16_t>(u'0' + number % 10);
    number /= 10;
  } while (number != 0);
  return std::u16string_view(buffer + at, kMaxNumberPrefix - at);
}

}  // namespace

void NumberedListWriter::Add(std::u16string_view entry) {
  if (entry.empty()) {
    output_.Append(entry);
    return;
  }
  ++number_;
  char16_t prefix[kMaxNumberPrefix];
  output_.Append(NumberPrefix(number_, prefix));
  const size_t comma = entry.find(u',');
  if (comma == std::u16string_view::npos) {
    output_.ExtendLast(entry);
    return;
  }
  output_.ExtendLast(entry.substr(0, comma));

  // The detail line drops the three fields after the name, but never the
  // last field: when that would leave nothing, everything after the name
  // is kept instead.
  const std::u16string_view saved_rest = entry.substr(comma + 1);
  std::u16string_view rest = saved_rest;
  for (int i = 0; i < 3; ++i) {
    if (rest.find(u',') != std::u16string_view::npos) rest = AfterFirstComma(rest);
  }
  if (rest.empty() && !saved_rest.empty()) rest = saved_rest;
  if (rest == u"," && !saved_rest.empty()) rest = saved_rest;
  // Every ",," becomes ",", in one pass from the left without overlap, and
  // a comma at the end of what is left goes.
  output_.Append(u"");
  bool ends_with_comma = false;
  for (size_t from = 0; from < rest.size();) {
    const size_t pair = rest.find(u",,", from);
    if (pair == std::u16string_view::npos) {
      output_.ExtendLast(rest.substr(from));
      ends_with_comma = rest.back() == u',';
      break;
    }
    output_.ExtendLast(rest.substr(from, pair + 1 - from));
    from = pair + 2;
    ends_with_comma = from == rest.size();
  }
  if (ends_with_comma) output_.RemoveLastCharacter();
  output_.Append(u"");
}

std::vector<ListEntry> ReadListEntries(const TextLines& lines, bool numbered) {
  std::vector<ListEntry> entries;
  if (!numbered) {
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::u16string_view line = lines[i];
      if (line.empty()) continue;
      const size_t comma = line.find(u',');
      entries.push_back(
          {std::u16string(line.substr(0, comma)), comma == std::u16string_view::npos
                                                      ? std::u16string()
                                                      : std::u16string(line.substr(comma + 1))});
    }
    return entries;
  }
  bool open = false;  // the last entry may still take its line of fields
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::u16string_view line = lines[i];
    if (line.empty()) {
      open = false;
      continue;
    }
    char16_t buffer[kMaxNumberPrefix];
    const std::u16string_view number = NumberPrefix(entries.size() + 1, buffer);
    if (line.substr(0, number.size()) == number) {
      entries.push_back({std::u16string(line.substr(number.size())), {}});
      open = true;
    } else if (open) {
      if (!entries.back().rest.empty()) entries.back().rest += u'\n';
      entries.back().rest += line;
    } else {
      entries.push_back({std::u16string(line), {}});
    }
  }
  return entries;
}

}  // namespace quelmora
