// The check's decisions, event by event, with a scripted tool and files:
// what the window is told to show, what is launched, read, deleted and
// stopped.
#include "check/check_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "check/check_ticks.h"
#include "report/model/list_lines.h"
#include "tests/check/recording_display.h"
#include "tests/check/scripted_system.h"
#include "tests/check/told_failure.h"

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

// What shows after a run of events, and what is left; a row names only the
// flags that are true.
struct Outcome {
  const char16_t* status = u"";
  bool progress_visible = false;
  bool timer_enabled = false;
  bool sections_filled = false;
  bool report_left = false;
  bool path_known = false;  // the check still knows its report's path
};

TEST(CheckController, EventsLeadToTheirStates) {
  const struct {
    const char* name;
    void (*script)(ScriptedSystem&);
    std::vector<Event> events;
    Outcome outcome;
    Log log;
  } cases[] = {
      {"the tool cannot be started",
       [](ScriptedSystem& s) { s.launch_succeeds = false; },
       {S},
       {.status = u"Error!"},
       {"launch"}},
      {"no temporary directory: nothing is launched",
       [](ScriptedSystem& s) { s.temp_name.clear(); },
       {S},
       {.status = u"Error!"},
       {}},
      {"the tool runs, then leaves a report",
       [](ScriptedSystem& s) {
         s.polls_running = 3;
         s.leaves = kReport;
       },
       {S, T, T, T, T},
       {.status = u"Build 7", .sections_filled = true, .path_known = true},
       {"launch", "read", "delete", "terminate"}},
      {"the tool leaves no report",
       [](ScriptedSystem& s) { s.polls_running = 1; },
       {S, T, T},
       {.status = u"Error!"},
       {"launch", "terminate"}},
      {"a report without a version stays for a look",
       [](ScriptedSystem& s) { s.leaves = kNoVersion; },
       {S, T},
       {.status = u"Error!", .report_left = true},
       {"launch", "read", "terminate"}},
      {"a report still open for writing elsewhere stays",
       [](ScriptedSystem& s) {
         s.leaves = kReport;
         s.report_held_open = true;
       },
       {S, T},
       {.status = u"Error!", .report_left = true},
       {"launch", "read", "terminate"}},
      {"an old report is deleted before the launch",
       [](ScriptedSystem& s) {
         s.files[s.temp_name] = {"DirectX Version: Old\r\n", 5, true, true};
         s.leaves = kReport;
       },
       {S, T},
       {.status = u"Build 7", .sections_filled = true, .path_known = true},
       {"delete", "launch", "read", "delete", "terminate"}},
      {"an old report that cannot be deleted is never taken for this check's",
       [](ScriptedSystem& s) {
         s.files[s.temp_name] = {"DirectX Version: Old\r\n", 5, true, false};
       },
       {S, T},
       {.status = u"Error!", .report_left = true},
       {"delete", "launch", "terminate"}},
      {"an old report that the tool writes anew is read",
       [](ScriptedSystem& s) {
         s.files[s.temp_name] = {"DirectX Version: Old\r\n", 5, true, false};
         s.leaves = kReport;
       },
       {S, T},
       {.status = u"Build 7", .sections_filled = true, .report_left = true, .path_known = true},
       {"delete", "launch", "read", "delete", "terminate"}},
      {"closing while the tool runs stops it and removes its report",
       [](ScriptedSystem& s) {
         s.polls_running = 100;
         s.at_launch = "DirectX Version: Half";
       },
       {S, T, T, D},
       {.status = u"Check ...",
        .progress_visible = true,
        .timer_enabled = true,
        .path_known = true},
       {"launch", "terminate and wait", "release", "delete"}},
      {"closing after success leaves nothing",
       [](ScriptedSystem& s) { s.leaves = kReport; },
       {S, T, D},
       {.status = u"Build 7", .sections_filled = true, .path_known = true},
       {"launch", "read", "delete", "terminate", "release"}},
      {"closing after an error leaves the forgotten report",
       [](ScriptedSystem& s) { s.leaves = kNoVersion; },
       {S, T, D},
       {.status = u"Error!", .report_left = true},
       {"launch", "read", "terminate", "release"}},
      {"a second start with the version known changes nothing",
       [](ScriptedSystem& s) { s.leaves = kReport; },
       {S, T, S, T},
       {.status = u"Build 7", .sections_filled = true, .path_known = true},
       {"launch", "read", "delete", "terminate"}},
      {"a tick after the check has ended changes nothing",
       [](ScriptedSystem& s) { s.leaves = kReport; },
       {S, T, T, T},
       {.status = u"Build 7", .sections_filled = true, .path_known = true},
       {"launch", "read", "delete", "terminate"}},
      {"closing before any check leaves nothing to do",
       [](ScriptedSystem& s) {
         s.files[s.temp_name] = {"DirectX Version: Old\r\n", 5};
       },
       {D},
       {.status = u"Check", .report_left = true},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Check check;
    c.script(check.system);
    check.Run(c.events);
    const Outcome& o = c.outcome;
    EXPECT_EQ(check.display.status, o.status);
    EXPECT_EQ(check.display.progress_visible, o.progress_visible);
    EXPECT_EQ(check.display.timer_enabled, o.timer_enabled);
    EXPECT_EQ(!check.display.SectionsEmpty(), o.sections_filled);
    EXPECT_EQ(check.ReportThere(), o.report_left);
    EXPECT_EQ(!check.controller.ReportFile().empty(), o.path_known);
    EXPECT_EQ(check.controller.Version(), o.sections_filled ? o.status : u"");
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
       "the diagnostic tool could not start: file not found (CreateProcessW)"},
      {"no temporary directory",
       [](ScriptedSystem& s) { s.temp_name.clear(); },
       {S},
       "the report cannot be named in the temporary folder: name too long (GetTempPathW)"},
      {"the tool leaves no report",
       [](ScriptedSystem& s) { s.polls_running = 1; },
       {S, T, T},
       "the diagnostic tool wrote no report"},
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
       "the report cannot be read: in use by another program (CreateFileW)"},
      {"an old report that the tool did not write anew",
       [](ScriptedSystem& s) {
         s.files[s.temp_name] = {"DirectX Version: Old\r\n", 5, true, false};
       },
       {S, T},
       "the diagnostic tool left an old report as it was"},
      {"success", [](ScriptedSystem& s) { s.leaves = kReport; }, {S, T}, ""},
      {"still running", [](ScriptedSystem& s) { s.polls_running = 100; }, {S, T}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Check check;
    c.script(check.system);
    check.Run(c.events);
    EXPECT_EQ(check.display.status == u"Error!", !c.failure.empty());
    EXPECT_EQ(Told(check.controller), c.failure);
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
  EXPECT_EQ(check.controller.Failure(), "the reading could not be shown");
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
  EXPECT_EQ(check.controller.Failure(), "the check could not be watched");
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

// The check hands out how it ended as one value: what it read, why it
// failed, and the report's path, kept although the error state forgets it.
TEST(CheckController, TheOutcomeIsOneValue) {
  const struct {
    const char* name;
    std::optional<std::string> leaves;
    bool launches;
    CheckFailure failure;
    const char* version;
  } cases[] = {
      {"a version", kReport, true, CheckFailure::kNone, "Build 7"},
      {"no report", std::nullopt, true, CheckFailure::kNoReport, ""},
      {"no version", kNoVersion, true, CheckFailure::kReportNotRead, ""},
      {"no launch", kReport, false, CheckFailure::kToolNotStarted, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Check check;
    check.system.leaves = c.leaves;
    check.system.launch_succeeds = c.launches;
    EXPECT_FALSE(check.controller.Outcome().ended);
    check.Run({S, T});
    const CheckOutcome& outcome = check.controller.Outcome();
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.ok(), c.failure == CheckFailure::kNone);
    EXPECT_EQ(outcome.failure, c.failure);
    EXPECT_EQ(outcome.reading.Version(), c.version);
    EXPECT_EQ(outcome.report, Path("T:/temp/~10.tmp"));
    EXPECT_EQ(DescribeCheckFailure(outcome), check.controller.Failure());
  }
  Check no_version;
  no_version.system.leaves = kNoVersion;
  no_version.Run({S, T});
  EXPECT_EQ(no_version.controller.Outcome().load.failure, LoadFailure::kNoVersion);
  Check good;
  good.system.leaves = kReport;
  good.Run({S, T});
  const ListLines audio(good.controller.Outcome().reading, 4);
  std::vector<std::string> lines;
  audio.ForEach([&](std::string_view line) { lines.emplace_back(line); });
  EXPECT_EQ(audio.size(), 2u);
  EXPECT_EQ(lines, (std::vector<std::string>{"1. Sound", "a.dll"}));
}

// A command line copies the report before it goes, so the check leaves it
// to its caller, who removes it.
TEST(CheckController, AReportLeftAfterReadingIsTheCallersToRemove) {
  RecordingDisplay display;
  ScriptedSystem system;
  system.leaves = kReport;
  CheckController controller(display, system, ReportAfterReading::kLeave);
  controller.StartCheck();
  controller.TimerTimer();
  EXPECT_TRUE(controller.Outcome().ok());
  EXPECT_EQ(system.files.count(controller.Outcome().report), 1u);
  EXPECT_EQ(system.log, (Log{"launch", "read", "terminate"}));
}

// The loop that ticks a check without a window: until the check ends, the
// limit passes, or it is told to stop.
TEST(TickUntilEnded, EndsWithTheCheckOrItsLimitOrWhenStopped) {
  using std::chrono::milliseconds;
  {
    Check check;
    check.system.polls_running = 3;
    check.system.leaves = kReport;
    check.Run({S});
    EXPECT_EQ(TickUntilEnded(check.controller, check.system, milliseconds(1), milliseconds(10000)),
              TicksEnded::kCheckEnded);
    EXPECT_EQ(check.display.status, u"Build 7");
  }
  {
    Check check;
    check.system.polls_running = 1000000000;
    check.Run({S});
    EXPECT_EQ(TickUntilEnded(check.controller, check.system, milliseconds(1), milliseconds(30)),
              TicksEnded::kTimedOut);
    EXPECT_TRUE(check.controller.Polling());
  }
  {
    Check check;
    check.system.polls_running = 1000000000;
    check.Run({S});
    int asked = 0;
    EXPECT_EQ(TickUntilEnded(check.controller, check.system, milliseconds(1), milliseconds(10000),
                             [&] { return ++asked == 3; }),
              TicksEnded::kStopped);
    EXPECT_EQ(asked, 3);
  }
  // A check that ended at its start (no launch) has nothing to tick.
  Check failed;
  failed.system.launch_succeeds = false;
  failed.Run({S});
  EXPECT_EQ(TickUntilEnded(failed.controller, failed.system, milliseconds(1), milliseconds(0)),
            TicksEnded::kCheckEnded);
}

}  // namespace
}  // namespace quelmora::test
