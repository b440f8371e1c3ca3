// The four display items a check drives: the status text, the progress bar,
// the five section outputs and the poll timer. The window implements them
// with its controls; tests implement them with plain fields.
#pragma once

#include <string>

#include "report/interpret.h"

namespace quelmora {

class CheckDisplay {
 public:
  virtual ~CheckDisplay() = default;

  virtual std::wstring StatusText() const = 0;
  virtual void SetStatusText(const std::wstring& text) = 0;

  virtual int ProgressPosition() const = 0;
  virtual int ProgressMax() const = 0;
  virtual void SetProgressPosition(int position) = 0;
  virtual void ShowProgress(bool visible) = 0;

  virtual void ClearSections() = 0;
  // Section i goes to output i (0 to 4).
  virtual void SetSection(size_t index, const TextLines& lines) = 0;

  virtual void EnableTimer(bool enabled) = 0;

  // Lets the window repaint and serve input before the handler goes on.
  virtual void ProcessPendingMessages() = 0;
};

}  // namespace quelmora
