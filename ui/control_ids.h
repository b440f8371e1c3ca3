// Child window identifiers of the checker window; tests find controls by them.
#pragma once

namespace quelmora {

constexpr int kPageControlId = 1000;
constexpr int kTabSheet1Id = 1001;  // to 1006
constexpr int kMemo1Id = 1011;      // to 1015
constexpr int kCloseButtonId = 1020;
constexpr int kLabel2Id = 1021;
constexpr int kLabel3Id = 1022;
constexpr int kGroupBox1Id = 1023;
constexpr int kMsgLabelId = 1024;
constexpr int kCheckProgressBarId = 1025;
constexpr int kHomeLabelId = 1026;

// The poll timer's identifier on the window.
constexpr unsigned kTimerId = 1;

constexpr int kPageCount = 6;
constexpr wchar_t kCheckerFormClass[] = L"QuelmoraCheckerForm";
constexpr wchar_t kTabSheetClass[] = L"QuelmoraTabSheet";
constexpr wchar_t kApplicationTitle[] = L"Quelmora";

}  // namespace quelmora
