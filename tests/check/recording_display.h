// The check's display items as plain fields, with every status and
// progress position shown in order, for driving the check without a
// window.
#pragma once

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "check/check_display.h"
#include "report/encoding/text_convert.h"
#include "report/model/list_lines.h"

namespace quelmora::test {

class RecordingDisplay : public CheckDisplay {
 public:
  std::u16string status = u"Check";
  std::vector<std::u16string> statuses;  // every status shown, in order
  int progress = 0;
  std::vector<int> positions;  // every position set, in order
  bool progress_visible = false;
  bool timer_enabled = false;
  int timer_enable_count = 0;
  std::array<std::vector<std::u16string>, kListCount> sections;
  // Runs inside ProcessPendingMessages, as a message handled there would.
  std::function<void()> on_pending_messages;
  std::vector<std::u16string> announced;  // the status at each announcement
  bool fail_showing_sections = false;     // ShowReading throws, as when memory runs out
  bool fail_starting_timer = false;       // EnableTimer(true) throws, as when no timers are left

  void SetStatusText(std::u16string_view text) override {
    status = text;
    statuses.push_back(status);
  }
  void SetProgressPosition(int position) override {
    progress = position;
    positions.push_back(position);
  }
  void ShowProgress(bool visible) override { progress_visible = visible; }
  void ClearSections() override {
    for (auto& section : sections) section.clear();
  }
  // The lines the window shows, in the UTF-16 its memos get.
  void ShowReading(const Reading& reading) override {
    for (size_t index = 0; index < kListCount; ++index) {
      if (fail_showing_sections && index == 2) throw std::runtime_error("cannot show the section");
      sections[index].clear();
      ListLines(reading, index).ForEach([&](std::string_view line) {
        sections[index].push_back(WidenWtf8ToUtf16(line));
      });
    }
  }
  void EnableTimer(bool enabled) override {
    if (enabled && fail_starting_timer) throw std::runtime_error("cannot start the timer");
    timer_enabled = enabled;
    if (enabled) ++timer_enable_count;
  }
  void ProcessPendingMessages() override {
    if (on_pending_messages) on_pending_messages();
  }
  void AnnounceStatus() override { announced.push_back(status); }

  bool SectionsEmpty() const {
    for (const auto& section : sections) {
      if (!section.empty()) return false;
    }
    return true;
  }
};

}  // namespace quelmora::test
