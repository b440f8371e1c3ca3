// The check's poll period, and a loop that ticks it without a window: the
// window ticks it from its timer; report-dump --check and the tests, which
// have none, tick it here.
#pragma once

#include <chrono>
#include <functional>

#include "check/check_controller.h"
#include "check/check_system.h"

namespace quelmora {

// How often the check looks whether the tool has ended.
constexpr int kPollPeriodMs = 500;

enum class TicksEnded { kCheckEnded, kTimedOut, kStopped };

// Ticks the check until it has ended, `limit` has passed since the call,
// or `stop` (when given) says so. Between ticks it waits for the tool for
// at most `period`: a tick follows at once when the tool ends, so that its
// report is read without waiting out a period.
TicksEnded TickUntilEnded(CheckController& controller, CheckSystem& system,
                          std::chrono::milliseconds period, std::chrono::milliseconds limit,
                          const std::function<bool()>& stop = {});

}  // namespace quelmora
