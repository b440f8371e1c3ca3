// Timings of the program's window, taken from outside in one run so that
// the figures share the machine's state at that moment:
//
//   - the delay from the diagnostic tool's end to the version in the status
//     label, over a series of whole checks (the sample report and a 1 MiB one);
//   - the reading of those reports, in this process, through LoadReport;
//   - start-up to the first painted window, against the system's Notepad
//     started the same way;
//   - the program's peak working set during a check;
//   - the size of the program file.
//
// Meant for Wine with the stand-in tool installed as the prefix's
// dxdiag.exe: the stand-in takes its orders from the environment, which
// each start of the program hands down to it.
//
//   window_bench [--program EXE] [--notepad EXE] [--fixture REPORT]
//                [--source REPORT] [--checks N] [--starts N] [--delay MS]
//
// --source is the report grown to 1 MiB (a real one by default, the fixture
// when that is missing). Every wait is bounded; every process started here
// is ended before the next one starts.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "bench/report_shapes.h"
#include "report/encoding/text_convert.h"
#include "report/load_report.h"
#include "tests/support/scratch_folders.h"
#include "tests/support/win_text.h"
#include "tests/ui/window_driver.h"
#include "ui/control_ids.h"

#ifndef QUELMORA_PROGRAM
#define QUELMORA_PROGRAM L"Quelmora.exe"
#endif
#ifndef QUELMORA_FIXTURE_DIR
#define QUELMORA_FIXTURE_DIR L"."
#endif
#ifndef QUELMORA_SHARED_REPORTS_DIR
#define QUELMORA_SHARED_REPORTS_DIR L"."
#endif

namespace {

using quelmora::Narrow;
using quelmora::test::EnvironmentChanges;
using quelmora::test::FilesIn;
using quelmora::test::PathExists;
using quelmora::test::ProgramRun;
using quelmora::test::RemoveTree;
using quelmora::test::TempPathFor;
using quelmora::test::WriteWholeFile;

using quelmora::test::kAnswerLimitMs;
using quelmora::test::NothingLeftToPaint;

using quelmora::kApplicationTitle;
using quelmora::kCheckerFormClass;
using quelmora::kMsgLabelId;
using quelmora::kTimerPeriodMs;

constexpr size_t kBigReportBytes = size_t{1} << 20;
constexpr int kReadRuns = 20;
// Limits of the waits: generous, as a loaded machine under Wine is slow.
constexpr DWORD kWindowLimitMs = 30000;
constexpr DWORD kToolLimitMs = 30000;
constexpr DWORD kShowLimitMs = 10000;

// ---------------------------------------------------------------------------
// Small helpers

double NowMs() {
  static const double ticks_per_ms = [] {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart) / 1000.0;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / ticks_per_ms;
}

// Paths come from CMake with forward slashes; the program is given them
// with backslashes, as Windows writes them.
std::wstring WindowsPath(std::wstring path) {
  std::replace(path.begin(), path.end(), L'/', L'\\');
  return path;
}

std::optional<ULONGLONG> FileSize(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

struct Summary {
  size_t count = 0;
  double median = 0, min = 0, max = 0;
};

Summary Summarize(std::vector<double> values) {
  Summary s;
  s.count = values.size();
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  const size_t mid = values.size() / 2;
  s.median = values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
  s.min = values.front();
  s.max = values.back();
  return s;
}

// The peak working set so far, through a handle opened for the purpose as
// any monitoring tool would; 0 when it cannot be read.
SIZE_T PeakWorkingSet(const ProgramRun& run) {
  const quelmora::UniqueKernelHandle process(
      OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, run.ProcessId()));
  if (!process) return 0;
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  return GetProcessMemoryInfo(process.get(), &counters, sizeof(counters))
             ? counters.PeakWorkingSetSize
             : 0;
}

// The first diagnostic tool the program started, or null while none is
// seen. The driver keeps the handle, so that the tool can be waited on.
HANDLE FirstTool(ProgramRun& run) {
  const std::vector<HANDLE>& tools = run.Tools();
  return tools.empty() ? nullptr : tools.front();
}

std::wstring WindowText(HWND window) {
  // For a window of another process this reads the text the window server
  // keeps, without a message to the program: the label is seen the moment
  // the program sets it, busy or not.
  wchar_t text[256] = L"";
  GetWindowTextW(window, text, 256);
  return text;
}

// ---------------------------------------------------------------------------
// The measurements

struct Settings {
  std::wstring program;
  std::wstring notepad;
  std::wstring fixture;
  std::wstring source;
  int checks = 20;
  int starts = 15;
  int delay_ms = 1000;
};

// The environment for one start: a temporary directory of its own, and
// the stand-in tool told to copy `report` after `delay_ms`.
EnvironmentChanges RunEnvironment(const std::wstring& temp_dir, const std::wstring& report,
                                  int delay_ms) {
  namespace stand_in = quelmora::test::stand_in;
  EnvironmentChanges changes = stand_in::EnvironmentFor({.report = report, .delay_ms = delay_ms});
  changes.insert(changes.begin(), {{L"TMP", temp_dir}, {L"TEMP", temp_dir}});
  return changes;
}

// Starts `program` with `changes`; `started_ms` gets the moment just before
// the process is created.
bool StartTimed(ProgramRun& run, const std::wstring& program, const EnvironmentChanges& changes,
                double* started_ms) {
  *started_ms = NowMs();
  if (run.Start(program, changes)) return true;
  std::fprintf(stderr, "window_bench: CreateProcessW failed for %s (error %lu)\n",
               Narrow(program).c_str(), GetLastError());
  return false;
}

struct StartTiming {
  double to_painted_ms = 0;
  SIZE_T peak_working_set = 0;
};

// From CreateProcessW to a window of `window_class` that is visible, has
// answered a message (so its thread is back in its message loop, past the
// first UpdateWindow) and has nothing left to paint.
std::optional<StartTiming> TimeStart(const std::wstring& program, const wchar_t* window_class,
                                     const std::wstring& temp_dir, const std::wstring& report,
                                     int delay_ms) {
  CreateDirectoryW(temp_dir.c_str(), nullptr);
  ProgramRun run;
  double started = 0;
  std::optional<StartTiming> timing;
  if (StartTimed(run, program, RunEnvironment(temp_dir, report, delay_ms), &started)) {
    const double deadline = started + kWindowLimitMs;
    while (NowMs() < deadline) {
      HWND window = run.FindTopLevel(window_class);
      DWORD_PTR answer = 0;
      if (window && IsWindowVisible(window) && NothingLeftToPaint(window) &&
          SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAnswerLimitMs, &answer) &&
          NothingLeftToPaint(window)) {
        timing = StartTiming{NowMs() - started, PeakWorkingSet(run)};
        break;
      }
      // Each look costs the window server a few dozen requests, which the
      // starting program waits on too: every 2 ms is precise enough.
      Sleep(2);
    }
    if (!timing) {
      std::fprintf(stderr, "window_bench: no painted %s window within %lu ms\n",
                   Narrow(window_class).c_str(), kWindowLimitMs);
    }
  }
  run.End();
  RemoveTree(temp_dir);
  return timing;
}

struct CheckTiming {
  double tool_end_to_shown_ms = 0;
  double start_to_shown_ms = 0;
  // The tick that finds the tool ended first adds a dot to the status, then
  // reads the report and fills the window: the delay in those two parts,
  // when that dot was seen on its own.
  std::optional<double> tool_end_to_tick_ms;
  std::optional<double> tick_to_shown_ms;
  SIZE_T peak_working_set = 0;
  bool report_left = false;
};

// One whole check: start the program, wait for the tool it launches to
// end, then watch the status label every millisecond until it shows
// `expected` and has been painted.
std::optional<CheckTiming> TimeCheck(const Settings& settings, const std::wstring& temp_dir,
                                     const std::wstring& report, const std::wstring& expected,
                                     int delay_ms) {
  CreateDirectoryW(temp_dir.c_str(), nullptr);
  ProgramRun run;
  double started = 0;
  std::optional<CheckTiming> timing;
  const char* failure = nullptr;
  if (!StartTimed(run, settings.program, RunEnvironment(temp_dir, report, delay_ms), &started)) {
    failure = "could not start the program";
  }

  // The tool starts at the window's first activation.
  HANDLE tool = nullptr;
  while (!failure && !tool) {
    tool = FirstTool(run);
    if (tool) break;
    if (NowMs() > started + kToolLimitMs) failure = "the tool did not start";
    // A list of all processes each time, and the tool waits a second
    // before it writes: no need to look often.
    Sleep(10);
  }
  HWND label = nullptr;
  if (!failure) {
    label = run.WaitForWindow(kWindowLimitMs) ? run.Control(kMsgLabelId) : nullptr;
    if (!label) failure = "no status label";
  }
  double tool_ended = 0;
  if (!failure) {
    if (WaitForSingleObject(tool, kToolLimitMs) == WAIT_OBJECT_0) {
      tool_ended = NowMs();
    } else {
      failure = "the tool did not end";
    }
  }
  if (!failure) {
    std::wstring last_text = WindowText(label);
    std::optional<double> tick;
    for (;;) {
      const std::wstring text = WindowText(label);
      const double now = NowMs();
      if (text == expected && !GetUpdateRect(label, nullptr, FALSE)) {
        timing.emplace();
        timing->tool_end_to_shown_ms = now - tool_ended;
        timing->start_to_shown_ms = now - started;
        if (tick) {
          timing->tool_end_to_tick_ms = *tick - tool_ended;
          timing->tick_to_shown_ms = now - *tick;
        }
        timing->peak_working_set = PeakWorkingSet(run);
        break;
      }
      if (text == L"Error!") {
        failure = "the program showed Error!";
        break;
      }
      if (text != last_text && text != expected) tick = now;
      last_text = text;
      if (now > tool_ended + kShowLimitMs) {
        failure = "the version did not show";
        break;
      }
      Sleep(1);
    }
  }
  if (failure) std::fprintf(stderr, "window_bench: check failed: %s\n", failure);
  if (!run.End() && timing) std::fprintf(stderr, "window_bench: the program had to be ended\n");
  // The program deletes the report once read; anything left is worth a word.
  if (timing) timing->report_left = !FilesIn(temp_dir).empty();
  RemoveTree(temp_dir);
  return timing;
}

// A report read as the window reads it: the version and the lists, no
// facts.
quelmora::Reading ReadAsTheWindowDoes(const std::wstring& report) {
  return quelmora::LoadReport(report, nullptr, quelmora::CodePageChoice::System(),
                              quelmora::FactSectionSet::None());
}

std::wstring VersionOf(const std::wstring& report) {
  const quelmora::Reading reading = ReadAsTheWindowDoes(report);
  std::wstring version;
  quelmora::AppendWideWtf8(reading.Version(), version);
  return version;
}

// LoadReport of `report` as the window reads it, `runs` times after one
// untimed reading.
Summary TimeReading(const std::wstring& report, int runs) {
  ReadAsTheWindowDoes(report);
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double before = NowMs();
    const quelmora::Reading result = ReadAsTheWindowDoes(report);
    times.push_back(NowMs() - before);
    if (!result.ok()) std::fprintf(stderr, "window_bench: reading failed\n");
  }
  return Summarize(times);
}

void PrintRow(const char* what, const Summary& s, const char* unit) {
  std::printf("  %-46s %4zu %10.1f %10.1f %10.1f  %s\n", what, s.count, s.median, s.min, s.max,
              unit);
}

void PrintSizeRow(const char* what, const Summary& s) {
  std::printf("  %-46s %4zu %10.0f %10.0f %10.0f  KiB\n", what, s.count, s.median / 1024,
              s.min / 1024, s.max / 1024);
}

struct CheckSeries {
  std::vector<double> delays, to_tick, tick_to_shown, totals, peaks;
  int failures = 0;
  int reports_left = 0;
};

void AddCheck(const Settings& settings, const std::wstring& temp_dir, const std::wstring& report,
              const std::wstring& expected, int delay_ms, CheckSeries& series) {
  const std::optional<CheckTiming> timing =
      TimeCheck(settings, temp_dir, report, expected, delay_ms);
  if (!timing) {
    ++series.failures;
    return;
  }
  series.delays.push_back(timing->tool_end_to_shown_ms);
  if (timing->tick_to_shown_ms) {
    series.to_tick.push_back(*timing->tool_end_to_tick_ms);
    series.tick_to_shown.push_back(*timing->tick_to_shown_ms);
  }
  series.totals.push_back(timing->start_to_shown_ms);
  series.peaks.push_back(static_cast<double>(timing->peak_working_set));
  if (timing->report_left) ++series.reports_left;
}

bool ParseArguments(int argc, wchar_t** argv, Settings& settings) {
  for (int i = 1; i < argc; ++i) {
    const std::wstring name = argv[i];
    if (i + 1 >= argc) return false;
    const std::wstring value = argv[++i];
    if (name == L"--program") {
      settings.program = value;
    } else if (name == L"--notepad") {
      settings.notepad = value;
    } else if (name == L"--fixture") {
      settings.fixture = value;
    } else if (name == L"--source") {
      settings.source = value;
    } else if (name == L"--checks") {
      settings.checks = std::max(1, _wtoi(value.c_str()));
    } else if (name == L"--starts") {
      settings.starts = std::max(1, _wtoi(value.c_str()));
    } else if (name == L"--delay") {
      settings.delay_ms = std::max(0, _wtoi(value.c_str()));
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  Settings settings;
  wchar_t windows_dir[MAX_PATH] = L"C:\\windows";
  GetWindowsDirectoryW(windows_dir, MAX_PATH);
  settings.program = QUELMORA_PROGRAM;
  settings.notepad = std::wstring(windows_dir) + L"\\notepad.exe";
  settings.fixture = std::wstring(QUELMORA_FIXTURE_DIR) + L"/sample-report.txt";
  settings.source = std::wstring(QUELMORA_SHARED_REPORTS_DIR) + L"/29-win11-ansi1252-es.txt";
  if (!ParseArguments(argc, argv, settings)) {
    std::fprintf(stderr,
                 "usage: window_bench [--program EXE] [--notepad EXE] [--fixture REPORT]\n"
                 "                    [--source REPORT] [--checks N] [--starts N] [--delay MS]\n");
    return 2;
  }
  settings.program = WindowsPath(settings.program);
  settings.notepad = WindowsPath(settings.notepad);
  settings.fixture = WindowsPath(settings.fixture);
  settings.source = WindowsPath(settings.source);

  const std::wstring work = TempPathFor(L"quelmora-window-bench");
  if (work.empty()) {
    std::fprintf(stderr, "window_bench: no usable temporary folder\n");
    return 1;
  }
  CreateDirectoryW(work.c_str(), nullptr);

  // The 1 MiB report: a real one grown to size, or the fixture when the
  // real one is not there.
  std::optional<std::string> source_bytes = quelmora::bench::ReadWholeFile(settings.source);
  std::wstring source_label = settings.source;
  if (!source_bytes) {
    source_bytes = quelmora::bench::ReadWholeFile(settings.fixture);
    source_label = settings.fixture + L" (the real report is missing)";
  }
  if (!source_bytes) {
    std::fprintf(stderr, "window_bench: cannot read %s\n", Narrow(settings.fixture).c_str());
    return 1;
  }
  const std::wstring big_report = work + L"report-1MiB.txt";
  const std::string big_bytes = quelmora::bench::GrowReport(*source_bytes, kBigReportBytes);
  if (!WriteWholeFile(big_report, big_bytes)) {
    std::fprintf(stderr, "window_bench: cannot write %s\n", Narrow(big_report).c_str());
    return 1;
  }
  const std::wstring small_version = VersionOf(settings.fixture);
  const std::wstring big_version = VersionOf(big_report);
  if (small_version.empty() || big_version.empty()) {
    std::fprintf(stderr, "window_bench: a report gives no version\n");
    return 1;
  }
  if (!PathExists(settings.program)) {
    std::fprintf(stderr, "window_bench: no program at %s\n", Narrow(settings.program).c_str());
    return 1;
  }

  std::printf("%s window timings (%d-bit build)\n", Narrow(kApplicationTitle).c_str(),
              static_cast<int>(sizeof(void*) * 8));
  std::printf("  program     %s\n", Narrow(settings.program).c_str());
  std::printf("  notepad     %s\n", Narrow(settings.notepad).c_str());
  std::printf("  fixture     %s (%zu bytes, shows \"%s\")\n", Narrow(settings.fixture).c_str(),
              static_cast<size_t>(FileSize(settings.fixture).value_or(0)),
              Narrow(small_version).c_str());
  std::printf("  1 MiB       %zu bytes grown from %s (shows \"%s\")\n", big_bytes.size(),
              Narrow(source_label).c_str(), Narrow(big_version).c_str());
  std::printf("  tool delay  %d ms to %d ms before it writes the report (one timer period)\n\n",
              settings.delay_ms,
              settings.delay_ms + (settings.checks - 1) * kTimerPeriodMs / settings.checks);
  std::fflush(stdout);

  // Reading first, while nothing else of ours runs.
  const Summary read_sample = TimeReading(settings.fixture, kReadRuns);
  const Summary read_big = TimeReading(big_report, kReadRuns);

  // Start-up, the two programs in turn so that both see the same drift of
  // the machine's load. One untimed start of each first: the first start
  // after a build reads the files from disk.
  const std::wstring start_dir = work + L"start\\";
  TimeStart(settings.program, kCheckerFormClass, start_dir, settings.fixture, settings.delay_ms);
  TimeStart(settings.notepad, L"Notepad", start_dir, settings.fixture, settings.delay_ms);
  std::vector<double> starts_program, starts_notepad, peaks_start_program, peaks_notepad;
  int start_failures = 0;
  for (int i = 0; i < settings.starts; ++i) {
    if (auto t = TimeStart(settings.program, kCheckerFormClass, start_dir, settings.fixture,
                           settings.delay_ms)) {
      starts_program.push_back(t->to_painted_ms);
      peaks_start_program.push_back(static_cast<double>(t->peak_working_set));
    } else {
      ++start_failures;
    }
    if (auto t = TimeStart(settings.notepad, L"Notepad", start_dir, settings.fixture,
                           settings.delay_ms)) {
      starts_notepad.push_back(t->to_painted_ms);
      peaks_notepad.push_back(static_cast<double>(t->peak_working_set));
    } else {
      ++start_failures;
    }
  }

  // The two reports in turn, for the same reason.
  CheckSeries sample_checks, big_checks;
  for (int i = 0; i < settings.checks; ++i) {
    // The timer starts with the tool: with one delay for all, the tool
    // would end at the same point of the timer's period every time. Spread
    // over one period, the delays give every point its share.
    const int delay_ms = settings.delay_ms + i * kTimerPeriodMs / settings.checks;
    const std::wstring number = std::to_wstring(i);
    AddCheck(settings, work + L"sample-" + number + L"\\", settings.fixture, small_version,
             delay_ms, sample_checks);
    AddCheck(settings, work + L"big-" + number + L"\\", big_report, big_version, delay_ms,
             big_checks);
  }

  DeleteFileW(big_report.c_str());
  RemoveDirectoryW(work.c_str());

  std::printf("  %-46s %4s %10s %10s %10s\n", "", "runs", "median", "min", "max");
  std::printf("Check (tool's end to the version painted in the status label)\n");
  PrintRow("sample report", Summarize(sample_checks.delays), "ms");
  PrintRow("1 MiB report", Summarize(big_checks.delays), "ms");
  // What one timer period and the reading account for; more is time the
  // program spent waiting: for the processor, the window server, a late
  // timer message.
  const auto over_limit = [](const std::vector<double>& delays, double reading_ms) {
    return static_cast<int>(std::count_if(delays.begin(), delays.end(), [&](double delay) {
      return delay > kTimerPeriodMs + reading_ms;
    }));
  };
  const std::string over = "over " + std::to_string(kTimerPeriodMs) + " ms + LoadReport median, ";
  std::printf("  %-46s %4d\n", (over + "sample").c_str(),
              over_limit(sample_checks.delays, read_sample.median));
  std::printf("  %-46s %4d\n", (over + "1 MiB").c_str(),
              over_limit(big_checks.delays, read_big.median));
  PrintRow("sample report: tool's end to the next tick", Summarize(sample_checks.to_tick), "ms");
  PrintRow("sample report: that tick to the version", Summarize(sample_checks.tick_to_shown), "ms");
  PrintRow("1 MiB report: tool's end to the next tick", Summarize(big_checks.to_tick), "ms");
  PrintRow("1 MiB report: that tick to the version", Summarize(big_checks.tick_to_shown), "ms");
  PrintRow("start to version shown, sample report", Summarize(sample_checks.totals), "ms");
  PrintRow("start to version shown, 1 MiB report", Summarize(big_checks.totals), "ms");
  std::printf("Report reading in this process (LoadReport)\n");
  PrintRow("sample report", read_sample, "ms");
  PrintRow("1 MiB report", read_big, "ms");
  std::printf("Start-up to the first painted window\n");
  const Summary program_start = Summarize(starts_program);
  const Summary notepad_start = Summarize(starts_notepad);
  PrintRow(Narrow(kApplicationTitle).c_str(), program_start, "ms");
  PrintRow("Notepad", notepad_start, "ms");
  if (notepad_start.median > 0) {
    std::printf("  %-46s %26.2f\n", "ratio of the medians",
                program_start.median / notepad_start.median);
  }
  std::printf("Peak working set\n");
  PrintSizeRow("Quelmora at the first paint", Summarize(peaks_start_program));
  PrintSizeRow("Notepad at the first paint", Summarize(peaks_notepad));
  PrintSizeRow("Quelmora after a check, sample report", Summarize(sample_checks.peaks));
  PrintSizeRow("Quelmora after a check, 1 MiB report", Summarize(big_checks.peaks));
  std::printf("Program file\n");
  std::printf("  %-46s %26llu  bytes\n", "size of this build",
              static_cast<unsigned long long>(FileSize(settings.program).value_or(0)));

  const int failures = sample_checks.failures + big_checks.failures + start_failures;
  const int reports_left = sample_checks.reports_left + big_checks.reports_left;
  if (failures) std::printf("\n%d runs failed (see above); they are left out.\n", failures);
  if (reports_left)
    std::printf("\n%d checks left a file in their temporary directory.\n", reports_left);
  return failures ? 1 : 0;
}
