#include "report/model/derived.h"

namespace quelmora {

namespace {

void AppendDigits(std::string& out, unsigned number, int digits) {
  char text[4];
  for (int i = digits - 1; i >= 0; --i) {
    text[i] = static_cast<char>('0' + number % 10);
    number /= 10;
  }
  out.append(text, static_cast<size_t>(digits));
}

}  // namespace

std::string IsoDate(CalendarDate date) {
  std::string text;
  if (!date.known()) return text;
  AppendDigits(text, date.year, 4);
  text += '-';
  AppendDigits(text, date.month, 2);
  text += '-';
  AppendDigits(text, date.day, 2);
  return text;
}

std::string IsoTime(const ReportTime& time) {
  std::string text = IsoDate(time.date);
  if (text.empty()) return text;
  text += 'T';
  AppendDigits(text, time.hour, 2);
  text += ':';
  AppendDigits(text, time.minute, 2);
  text += ':';
  AppendDigits(text, time.second, 2);
  return text;
}

std::string_view EventKindKey(EventKind kind) {
  switch (kind) {
    case EventKind::kOther:
      return "other";
    case EventKind::kCrash:
      return "crash";
    case EventKind::kHang:
      return "hang";
    case EventKind::kKernel:
      return "kernel";
  }
  return {};
}

}  // namespace quelmora
