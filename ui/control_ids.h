// Child window identifiers of the checker window, by which tests find its
// controls; each is its component's row of the component table.
#pragma once

#include "ui/checker_components_win.h"

namespace quelmora {

constexpr int kPageControlId = IdOf(Control::PageControl);
constexpr int kTabSheet1Id = IdOf(Control::TabSheet1);  // to kTabSheet1Id + kPageCount - 1
constexpr int kMemo1Id = IdOf(Control::Memo1);          // to kMemo1Id + kMemoCount - 1
constexpr int kCloseButtonId = IdOf(Control::CloseButton);
constexpr int kLabel2Id = IdOf(Control::Label2);
constexpr int kLabel3Id = IdOf(Control::Label3);
constexpr int kGroupBox1Id = IdOf(Control::GroupBox1);
constexpr int kMsgLabelId = IdOf(Control::MsgLabel);
constexpr int kCheckProgressBarId = IdOf(Control::CheckProgressBar);
constexpr int kHomeLabelId = IdOf(Control::HomeLabel);

}  // namespace quelmora
