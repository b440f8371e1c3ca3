#include "check/check_ticks.h"

#include <algorithm>

namespace quelmora {

TicksEnded TickUntilEnded(CheckController& controller, CheckSystem& system,
                          std::chrono::milliseconds period, std::chrono::milliseconds limit,
                          const std::function<bool()>& stop) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + limit;
  while (controller.Polling()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left <= std::chrono::milliseconds::zero()) return TicksEnded::kTimedOut;
    system.WaitForTool(static_cast<int>(std::min(period, left).count()));
    if (stop && stop()) return TicksEnded::kStopped;
    controller.TimerTimer();
  }
  return TicksEnded::kCheckEnded;
}

}  // namespace quelmora
