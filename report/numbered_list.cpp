#include "report/numbered_list.h"

#include <string>

#include "report/text.h"

namespace quelmora {

namespace {

std::u16string_view AfterFirstComma(std::u16string_view text) {
  return text.substr(text.find(u',') + 1);
}

std::u16string NumberPrefix(size_t number) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + number % 10));
    number /= 10;
  } while (number != 0);
  return digits + u". ";
}

}  // namespace

void NumberedListWriter::Add(std::u16string_view entry) {
  if (entry.empty()) {
    output_.Append(entry);
    return;
  }
  ++number_;
  output_.Append(NumberPrefix(number_));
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
  std::u16string detail = ReplaceAll(rest, u",,", u",");
  if (!detail.empty() && detail.back() == u',') detail.pop_back();
  output_.Append(detail);
  output_.Append(u"");
}

}  // namespace quelmora
