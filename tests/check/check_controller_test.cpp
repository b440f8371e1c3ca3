// The check's decisions, event by event, with a scripted tool and files:
// what the window is told to show, what is launched, read, deleted and
// stopped.
#include "check/check_controller.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/check/recording_display.h"
#include "tests/check/scripted_system.h"

namespace quelmora::test {
namespace {

using Lines = std::vector<std::u16string>;
using Log = std::vector<std::string>;

const std::string kReport =
    "DirectX Version: Build 7 (x)\r\nAudio Compressors:\r\nSound,a.dll\r\n\r\n";
const std::string kNoVersion = "Audio Compressors:\r\nSound,a.dll\r\n";

enum class Event { Start, Tick, Destroy };

struct Check {
  RecordingDisplay display;
  ScriptedSystem system;
  CheckController controller{display, system};

  void Run(const std::vector<Event>& events) {
    for (Event event : events) {
      switch (event) {
        case Event::Start:
          controller.StartCheck();
          break;
        case Event::Tick:
          controller.TimerTimer();
          break;
        case Event::Destroy:
          controller.FormDestroy();
          break;
      }
    }
  }
  bool ReportThere() const { return !system.files.empty(); }
};

constexpr Event S = Event::Start;
constexpr Event T = Event::Tick;
constexpr Event D = Event::Destroy;

TEST(CheckController, EventsLeadToTheirStates) {
  const struct {
    const char* name;
    void (*script)(ScriptedSystem&);
    std::vector<Event> events;
    // What shows afterwards, and what is left.
    std::u16string status;
    bool progress_visible;
    bool timer_enabled;
    bool sections_filled;
    bool report_left;
    bool path_known;  // the check still knows its report's path
    Log log;
  } cases[] = {
      {"the tool cannot be started",
       [](ScriptedSystem& s) { s.launch_succeeds = false; },
       {S},
       u"Error!",
       false,
       false,
       false,
       false,
       false,
       {"launch"}},
      {"no temporary directory: nothing is launched",
       [](ScriptedSystem& s) { s.temp_name.clear(); },
       {S},
       u"Error!",
       false,
       false,
       false,
       false,
       false,
       {}},
      {"the tool runs, then leaves a report",
       [](ScriptedSystem& s) {
         s.polls_running = 3;
         s.leaves = kReport;
       },
       {S, T, T, T, T},
       u"Build 7",
       false,
       false,
       true,
       false,
       true,
       {"launch", "read", "delete", "terminate"}},
      {"the tool leaves no report",
       [](ScriptedSystem& s) { s.polls_running = 1; },
       {S, T, T},
       u"Error!",
       false,
       false,
       false,
       false,
       false,
       {"launch", "terminate"}},
      {"a report without a version stays for a look",
       [](ScriptedSystem& s) { s.leaves = kNoVersion; },
       {S, T},
       u"Error!",
       false,
       false,
       false,
       true,
       false,
       {"launch", "read", "terminate"}},
      {"a report still open for writing elsewhere stays",
       [](ScriptedSystem& s) {
         s.leaves = kReport;
         s.report_held_open = true;
       },
       {S, T},
       u"Error!",
       false,
       false,
       false,
       true,
       false,
       {"launch", "read", "terminate"}},
      {"an old report is deleted before the launch",
       [](ScriptedSystem& s) {
         s.files[s.temp_name] = {"DirectX Version: Old\r\n", 5, true, true};
         s.leaves = kReport;
       },
       {S, T},
       u"Build 7",
       false,
       false,
       true,
       false,
       true,
       {"delete", "launch", "read", "delete", "terminate"}},
      {"an old report that cannot be deleted is never taken for this check's",
       [](ScriptedSystem& s) {
         s.files[s.temp_name] = {"DirectX Version: Old\r\n", 5, true, false};
       },
       {S, T},
       u"Error!",
       false,
       false,
       false,
       true,
       false,
       {"delete", "launch", "terminate"}},
      {"an old report that the tool writes anew is read",
       [](ScriptedSystem& s) {
         s.files[s.temp_name] = {"DirectX Version: Old\r\n", 5, true, false};
         s.leaves = kReport;
       },
       {S, T},
       u"Build 7",
       false,
       false,
       true,
       true,
       true,
       {"delete", "launch", "read", "delete", "terminate"}},
      {"closing while the tool runs stops it and removes its report",
       [](ScriptedSystem& s) {
         s.polls_running = 100;
         s.at_launch = "DirectX Version: Half";
       },
       {S, T, T, D},
       u"Check ...",
       true,
       true,
       false,
       false,
       true,
       {"launch", "terminate and wait", "release", "delete"}},
      {"closing after success leaves nothing",
       [](ScriptedSystem& s) { s.leaves = kReport; },
       {S, T, D},
       u"Build 7",
       false,
       false,
       true,
       false,
       true,
       {"launch", "read", "delete", "terminate", "release"}},
      {"closing after an error leaves the forgotten report",
       [](ScriptedSystem& s) { s.leaves = kNoVersion; },
       {S, T, D},
       u"Error!",
       false,
       false,
       false,
       true,
       false,
       {"launch", "read", "terminate", "release"}},
      {"a second start with the version known changes nothing",
       [](ScriptedSystem& s) { s.leaves = kReport; },
       {S, T, S, T},
       u"Build 7",
       false,
       false,
       true,
       false,
       true,
       {"launch", "read", "delete", "terminate"}},
      {"a tick after the check has ended changes nothing",
       [](ScriptedSystem& s) { s.leaves = kReport; },
       {S, T, T, T},
       u"Build 7",
       false,
       false,
       true,
       false,
       true,
       {"launch", "read", "delete", "terminate"}},
      {"closing before any check leaves nothing to do",
       [](ScriptedSystem& s) {
         s.files[s.temp_name] = {"DirectX Version: Old\r\n", 5};
       },
       {D},
       u"Check",
       false,
       false,
       false,
       true,
       false,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Check check;
    c.script(check.system);
    check.Run(c.events);
    EXPECT_EQ(check.display.status, c.status);
    EXPECT_EQ(check.display.progress_visible, c.progress_visible);
    EXPECT_EQ(check.display.timer_enabled, c.timer_enabled);
    EXPECT_EQ(!check.display.SectionsEmpty(), c.sections_filled);
    EXPECT_EQ(check.ReportThere(), c.report_left);
    EXPECT_EQ(!check.controller.ReportFile().empty(), c.path_known);
    EXPECT_EQ(check.controller.Version(), c.sections_filled ? c.status : u"");
    EXPECT_EQ(check.system.log, c.log);
  }
}

// The window shows only "Error!"; what went wrong is kept with the call
// that failed and its code, from where it failed.
TEST(CheckController, AnErrorKeepsWhatWentWrong) {
  const struct {
    const char* name;
    void (*script)(ScriptedSystem&);
    std::vector<Event> events;
    std::string failure;
  } cases[] = {
      {"the tool cannot be started",
       [](ScriptedSystem& s) { s.launch_succeeds = false; },
       {S},
       "CreateProcessW: file not found"},
      {"no temporary directory",
       [](ScriptedSystem& s) { s.temp_name.clear(); },
       {S},
       "GetTempPathW: name too long"},
      {"the tool leaves no report",
       [](ScriptedSystem& s) { s.polls_running = 1; },
       {S, T, T},
       "the tool left no report"},
      {"a report without a version",
       [](ScriptedSystem& s) { s.leaves = kNoVersion; },
       {S, T},
       "the report has no version line"},
      {"a report still open for writing elsewhere",
       [](ScriptedSystem& s) {
         s.leaves = kReport;
         s.report_held_open = true;
       },
       {S, T},
       "CreateFileW: in use by another program"},
      {"an old report that the tool did not write anew",
       [](ScriptedSystem& s) {
         s.files[s.temp_name] = {"DirectX Version: Old\r\n", 5, true, false};
       },
       {S, T},
       "the tool left the old report as it was"},
      {"success", [](ScriptedSystem& s) { s.leaves = kReport; }, {S, T}, ""},
      {"still running", [](ScriptedSystem& s) { s.polls_running = 100; }, {S, T}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Check check;
    c.script(check.system);
    check.Run(c.events);
    EXPECT_EQ(check.display.status == u"Error!", !c.failure.empty());
    EXPECT_EQ(check.controller.Failure(), c.failure);
  }
}

// A screen reader hears the outcome once, when the check ends, and not
// the moving dots before it.
TEST(CheckController, TheOutcomeIsAnnouncedOnceWhenTheCheckEnds) {
  const struct {
    const char* name;
    void (*script)(ScriptedSystem&);
    std::vector<Event> events;
    Lines announced;
  } cases[] = {
      {"success after some ticks",
       [](ScriptedSystem& s) {
         s.polls_running = 3;
         s.leaves = kReport;
       },
       {S, T, T, T, T, T, T},
       {u"Build 7"}},
      {"the tool cannot be started",
       [](ScriptedSystem& s) { s.launch_succeeds = false; },
       {S},
       {u"Error!"}},
      {"no temporary directory", [](ScriptedSystem& s) { s.temp_name.clear(); }, {S}, {u"Error!"}},
      {"the tool leaves no report",
       [](ScriptedSystem& s) { s.polls_running = 1; },
       {S, T, T, T},
       {u"Error!"}},
      {"a second start after success",
       [](ScriptedSystem& s) { s.leaves = kReport; },
       {S, T, S, T},
       {u"Build 7"}},
      {"still running", [](ScriptedSystem& s) { s.polls_running = 100; }, {S, T, T, T}, {}},
      {"closed while the tool runs",
       [](ScriptedSystem& s) { s.polls_running = 100; },
       {S, T, D},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Check check;
    c.script(check.system);
    check.Run(c.events);
    EXPECT_EQ(check.display.announced, c.announced);
  }
}

TEST(CheckController, SuccessShowsTheVersionAndTheSections) {
  Check check;
  check.system.leaves = kReport;
  check.Run({S, T});
  EXPECT_EQ(check.display.statuses, (Lines{u"Check .", u"Check ..", u"Build 7"}));
  EXPECT_EQ(check.display.sections[4], (Lines{u"1. Sound", u"a.dll"}));
  EXPECT_EQ(check.display.timer_enable_count, 1);
}

TEST(CheckController, ErrorClearsWhatAnEarlierReadingShowed) {
  Check check;
  check.display.sections[0] = {u"left over"};
  check.system.polls_running = 1;
  check.Run({S, T, T});
  EXPECT_EQ(check.display.status, u"Error!");
  EXPECT_TRUE(check.display.SectionsEmpty());
}

// A failure while a good report is being shown ends the check in the error
// state, not half shown with the status still moving, and goes on to the
// window, which tells of it.
TEST(CheckController, AFailureWhileShowingTheResultsEndsInTheErrorState) {
  Check check;
  check.system.leaves = kReport;
  check.display.fail_showing_sections = true;
  check.Run({S});
  EXPECT_THROW(check.Run({T}), std::runtime_error);
  EXPECT_EQ(check.display.status, u"Error!");
  EXPECT_FALSE(check.display.progress_visible);
  EXPECT_FALSE(check.display.timer_enabled);
  EXPECT_TRUE(check.display.SectionsEmpty());
  EXPECT_EQ(check.display.announced, Lines{u"Error!"});
  EXPECT_EQ(check.controller.Failure(), "the results could not be shown");
  EXPECT_EQ(check.controller.Version(), u"");
  // As after any error, the report stays for a look and is forgotten.
  EXPECT_TRUE(check.ReportThere());
  EXPECT_TRUE(check.controller.ReportFile().empty());
  EXPECT_EQ(check.system.log, (Log{"launch", "read", "terminate"}));
  // The check is over: later ticks change nothing.
  check.Run({T, T});
  EXPECT_EQ(check.display.status, u"Error!");
  EXPECT_EQ(check.system.log, (Log{"launch", "read", "terminate"}));
}

// Without its timer a check could never see the tool end: a timer that
// cannot be started stops the tool, removes what it has written so far and
// ends the check in the error state, rather than leaving the status at its
// first dot with the tool running; the failure goes on to the window.
TEST(CheckController, ATimerThatCannotBeStartedEndsInTheErrorStateWithTheToolStopped) {
  Check check;
  check.system.polls_running = 100;
  check.system.at_launch = "DirectX Version: Half";
  check.display.fail_starting_timer = true;
  EXPECT_THROW(check.Run({S}), std::runtime_error);
  EXPECT_EQ(check.display.status, u"Error!");
  EXPECT_EQ(check.display.statuses, Lines{u"Error!"});
  EXPECT_EQ(check.controller.Failure(), "the poll timer could not be started");
  EXPECT_FALSE(check.display.progress_visible);
  EXPECT_FALSE(check.display.timer_enabled);
  EXPECT_EQ(check.display.announced, Lines{u"Error!"});
  EXPECT_FALSE(check.ReportThere());
  EXPECT_TRUE(check.controller.ReportFile().empty());
  EXPECT_EQ(check.system.log, (Log{"launch", "terminate and wait", "release", "delete"}));
  // Nothing is left to do: not for a tick that was on its way, nor at the
  // window's end.
  check.Run({T, D});
  EXPECT_EQ(check.display.status, u"Error!");
  EXPECT_EQ(check.system.log, (Log{"launch", "terminate and wait", "release", "delete"}));
}

TEST(CheckController, StatusCyclesSixDotsAndTheBarWrapsFromTwentyToOne) {
  Check check;
  check.system.polls_running = 1000;
  check.Run({S});
  const std::u16string dots[] = {u"Check ..",    u"Check ...",    u"Check ....",
                                 u"Check .....", u"Check ......", u"Check ."};
  for (int tick = 1; tick <= 25; ++tick) {
    SCOPED_TRACE(tick);
    check.controller.TimerTimer();
    EXPECT_EQ(check.display.status, dots[(tick - 1) % 6]);
    EXPECT_EQ(check.display.progress, tick % CheckController::kProgressMax + 1);
    EXPECT_TRUE(check.display.progress_visible);
    EXPECT_TRUE(check.display.timer_enabled);
  }
  EXPECT_EQ(check.display.positions.front(), 1);
}

// A timer message handled while the first tick lets pending messages
// through must not complete the same check a second time.
TEST(CheckController, ATickDuringAnotherTickDoesNothing) {
  Check check;
  check.system.leaves = kReport;
  check.Run({S});
  int nested = 0;
  check.display.on_pending_messages = [&] {
    ++nested;
    check.controller.TimerTimer();
  };
  check.Run({T});
  EXPECT_GT(nested, 0);
  EXPECT_EQ(check.display.status, u"Build 7");
  EXPECT_EQ(check.system.log, (Log{"launch", "read", "delete", "terminate"}));
}

}  // namespace
}  // namespace quelmora::test
