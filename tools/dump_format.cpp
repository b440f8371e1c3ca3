#include "tools/dump_format.h"

#include "report/base/memory_settings.h"
#include "report/base/text.h"
#include "report/encoding/text_convert.h"
#include "report/model/list_lines.h"

namespace quelmora {

void WriteVerdictLines(const ReportVerdict& verdict,
                       const std::function<void(std::string_view)>& write) {
  if (!verdict.whole()) write("partial: " + verdict.partial + "\n");
  if (!verdict.may_be_cut.empty()) write("may be cut: " + verdict.may_be_cut + "\n");
  if (!verdict.quote_prefix.empty()) {
    write("quoted: every line started with \"" + verdict.quote_prefix + "\"\n");
  }
  for (const ReadNoteRow& row : kReadNotes) {
    if (verdict.notes.Has(row.note)) {
      write("read as: " + ReadNoteWords(row, verdict.NumberOf(row.note)) + "\n");
    }
  }
}

void WriteDump(const Reading& reading, const std::function<void(std::string_view)>& write) {
  write(reading.ok() ? "result: ok\n" : "result: error\n");
  WriteVerdictLines(reading.verdict, write);
  std::string out = "version: ";
  AppendValidUtf8(reading.Version(), out);
  out += '\n';
  for (size_t s = 0; s < kListCount; ++s) {
    const ListLines lines(reading, s);
    out += "memo";
    AppendNumber(out, s + 1);
    out += ": ";
    AppendNumber(out, lines.size());
    out += '\n';
    lines.ForEach([&](std::string_view line) {
      AppendValidUtf8(line, out);
      out += '\n';
      if (out.size() >= kOutputDrainBytes) {
        write(out);
        out.clear();
      }
    });
  }
  write(out);
}

}  // namespace quelmora
