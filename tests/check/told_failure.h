// What a check tells of its failure, with the call behind it, so that a
// test sees both the words and which call failed: "the diagnostic tool
// could not start: file not found (CreateProcessW)".
#pragma once

#include <string>

#include "check/check_controller.h"

namespace quelmora::test {

inline std::string Told(const CheckController& controller) {
  std::string told = controller.Failure();
  if (const CallFailure call = FailedCallOf(controller.Outcome()); call) {
    told += " (" + std::string(call.call) + ")";
  }
  return told;
}

}  // namespace quelmora::test
