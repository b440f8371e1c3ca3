#include "report/model/read_notes.h"

#include "report/base/text.h"

namespace quelmora {

std::string ReadNoteWords(const ReadNoteRow& row, size_t number) {
  std::string words(row.words);
  if (const size_t at = words.find('#'); at != std::string::npos) {
    words.replace(at, 1, NumberText(number));
  }
  return words;
}

}  // namespace quelmora
