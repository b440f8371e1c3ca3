// Tables of failure words: one table for each kind of failure, one row for
// each failure of the kind, so that every failure has one text wherever it
// is told (the window, report-dump's JSON, its summary and its error line).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "report/base/call_failure.h"

namespace quelmora {

// The words of one failure, and whether the failing call's words follow
// them ("the report cannot be read: access denied").
struct FailureWords {
  std::string_view text;
  bool with_call = false;
};

// One row of a table: the failure it is for, and its words.
template <typename Failure>
struct FailureRow {
  Failure failure;
  FailureWords words;
};

// A table holds a row for each failure of its kind, in the kind's order,
// so that a failure finds its row by its value.
template <typename Failure, size_t N>
constexpr bool RowsInOrder(const FailureRow<Failure> (&rows)[N]) {
  for (size_t i = 0; i < N; ++i) {
    if (static_cast<size_t>(rows[i].failure) != i) return false;
  }
  return true;
}

template <typename Failure, size_t N>
const FailureWords& WordsOf(const FailureRow<Failure> (&rows)[N], Failure failure) {
  return rows[static_cast<size_t>(failure)].words;
}

// The words, with the call's when they take them and a call failed.
inline std::string Said(const FailureWords& words, const CallFailure& call) {
  std::string text(words.text);
  if (words.with_call && call) text += ": " + ErrorWords(call.codes, call.code);
  return text;
}

}  // namespace quelmora
