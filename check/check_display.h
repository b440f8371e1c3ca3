// What a check shows: the status text, the progress bar, the five section
// outputs, and the poll timer. The check tells the display what to show and
// never asks it back; the window implements this with its controls, tests
// with plain fields.
#pragma once

#include <string_view>

#include "report/model/reading.h"

namespace quelmora {

class CheckDisplay {
 public:
  virtual ~CheckDisplay() = default;

  virtual void SetStatusText(std::u16string_view text) = 0;

  // A position from 1 to the bar's maximum, CheckController::kProgressMax.
  virtual void SetProgressPosition(int position) = 0;
  virtual void ShowProgress(bool visible) = 0;

  virtual void ClearSections() = 0;
  // The reading of a report that gave a version: its section i goes to
  // output i (0 to 4).
  virtual void ShowReading(const Reading& reading) = 0;

  // The poll timer, with its period of 500 ms. Throws when it cannot be
  // started, saying why.
  virtual void EnableTimer(bool enabled) = 0;

  // Lets the window repaint and serve input before the handler goes on.
  virtual void ProcessPendingMessages() = 0;

  // The check has ended: tells a screen reader what the status says now.
  virtual void AnnounceStatus() = 0;
};

}  // namespace quelmora
