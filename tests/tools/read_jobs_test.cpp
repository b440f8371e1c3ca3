// Reading files on several jobs: the queue that hands results on in order
// within a bounded window, and report-dump --jobs printing, byte for byte,
// what one job prints.
#include "tools/ordered_jobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "tests/tools/tools_test_support.h"

namespace quelmora {
namespace {

using Job = std::function<void(size_t, size_t&)>;

// Long enough for what takes milliseconds: a job that waits for another
// in vain fails the test rather than hang it.
constexpr auto kDeadline = std::chrono::seconds(20);

// Job 0 waits until job `window - 1` has ended, so that every job up to
// the window's end is done first and the results wait for it; no job at
// or past the window starts before job 0 has been handed on, and the
// results still come in order.
TEST(OrderedJobs, ResultsComeInOrderAndNoFurtherThanTheWindowAhead) {
  for (const size_t threads : {2u, 3u, 8u}) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    const size_t count = 300;
    const size_t window = 6;
    std::mutex mutex;
    std::condition_variable ended;
    std::vector<bool> done(count, false);
    std::atomic<size_t> handed{0};
    std::atomic<size_t> too_far{0};
    std::atomic<size_t> timed_out{0};
    std::atomic<size_t> made{0};
    std::atomic<size_t> wrong_thread{0};
    std::vector<size_t> order;
    const std::function<Job()> make_job = [&] {
      ++made;
      const std::thread::id owner = std::this_thread::get_id();
      return [&, owner](size_t index, size_t& result) {
        if (std::this_thread::get_id() != owner) ++wrong_thread;
        if (index >= handed + window) ++too_far;
        if (index == 0) {
          std::unique_lock lock(mutex);
          if (!ended.wait_for(lock, kDeadline, [&] { return done[window - 1]; })) ++timed_out;
        }
        result = index;
        {
          std::lock_guard lock(mutex);
          done[index] = true;
        }
        ended.notify_all();
      };
    };
    RunInOrder<size_t>(count, threads, window, make_job, [&](size_t& result) {
      order.push_back(result);
      ++handed;
    });
    ASSERT_EQ(order.size(), count);
    for (size_t i = 0; i < count; ++i) ASSERT_EQ(order[i], i);
    EXPECT_EQ(too_far, 0u);
    EXPECT_EQ(timed_out, 0u);
    EXPECT_EQ(wrong_thread, 0u);
    EXPECT_LE(made, threads);
  }
}

// A job that throws: every result before it is handed on, then its
// failure is thrown here; the threads end.
TEST(OrderedJobs, AFailureIsThrownInItsTurn) {
  std::vector<size_t> order;
  const std::function<Job()> make_job = [] {
    return [](size_t index, size_t& result) {
      if (index == 20) throw std::runtime_error("job 20");
      result = index;
    };
  };
  EXPECT_THROW(
      RunInOrder<size_t>(100, 4, 8, make_job, [&](size_t& result) { order.push_back(result); }),
      std::runtime_error);
  ASSERT_EQ(order.size(), 20u);
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], i);
  // Nothing to do is done at once, with any number of threads.
  RunInOrder<size_t>(0, 4, 8, make_job, [&](size_t&) { ADD_FAILURE(); });
}

// Standard input, for as long as one lives, is a pipe that a thread feeds
// with a file's bytes a few kilobytes at a time, as a program piping a
// report would: two jobs reading it at once would each get some of it.
class StandardInputFrom {
 public:
  explicit StandardInputFrom(const std::string& path) {
    const std::string bytes = test::BytesOf(path);
    EXPECT_FALSE(bytes.empty()) << path;
#ifdef _WIN32
    saved_ = GetStdHandle(STD_INPUT_HANDLE);
    HANDLE write_end = nullptr;
    EXPECT_TRUE(CreatePipe(&read_end_, &write_end, nullptr, 0));
    SetStdHandle(STD_INPUT_HANDLE, read_end_);
    feeder_ = std::thread([bytes, write_end] {
      for (size_t at = 0; at < bytes.size(); at += kPiece) {
        DWORD wrote = 0;
        const DWORD piece = static_cast<DWORD>(std::min(kPiece, bytes.size() - at));
        if (!WriteFile(write_end, bytes.data() + at, piece, &wrote, nullptr)) break;
      }
      CloseHandle(write_end);
    });
#else
    saved_ = dup(STDIN_FILENO);
    int ends[2] = {-1, -1};
    EXPECT_EQ(pipe(ends), 0);
    dup2(ends[0], STDIN_FILENO);
    close(ends[0]);
    const int write_end = ends[1];
    feeder_ = std::thread([bytes, write_end] {
      for (size_t at = 0; at < bytes.size(); at += kPiece) {
        if (write(write_end, bytes.data() + at, std::min(kPiece, bytes.size() - at)) <= 0) break;
      }
      close(write_end);
    });
#endif
  }
  StandardInputFrom(const StandardInputFrom&) = delete;
  StandardInputFrom& operator=(const StandardInputFrom&) = delete;
  // What was not read is read here, so that the feeder ends.
  ~StandardInputFrom() {
    char rest[4096];
#ifdef _WIN32
    DWORD got = 0;
    while (ReadFile(read_end_, rest, sizeof rest, &got, nullptr) && got > 0) {
    }
    feeder_.join();
    SetStdHandle(STD_INPUT_HANDLE, saved_);
    CloseHandle(read_end_);
#else
    while (read(STDIN_FILENO, rest, sizeof rest) > 0) {
    }
    feeder_.join();
    dup2(saved_, STDIN_FILENO);
    close(saved_);
#endif
  }

 private:
  static constexpr size_t kPiece = 4096;
#ifdef _WIN32
  HANDLE saved_ = nullptr;
  HANDLE read_end_ = nullptr;
#else
  int saved_ = -1;
#endif
  std::thread feeder_;
};

using test::Fixture;
using test::WrittenFile;

// The real reports, in name order; none where the shared folder is not.
std::vector<std::string> RealReports() {
  std::vector<std::string> reports;
  std::error_code failed;
  for (const auto& entry :
       std::filesystem::directory_iterator(QUELMORA_SHARED_REPORTS_DIR, failed)) {
    if (entry.path().extension() == ".txt") {
      reports.push_back(std::string(QUELMORA_SHARED_REPORTS_DIR "/") +
                        entry.path().filename().string());
    }
  }
  std::sort(reports.begin(), reports.end());
  return reports;
}

// A desk's batch: real reports with a missing file, a file of two
// reports, an empty file, one that is no report and standard input (named
// twice: read once, to its end, then found ended) between them. In every
// format, every number of jobs prints what one job prints, on standard
// output and standard error, with the same exit status.
TEST(ReadJobs, EveryNumberOfJobsPrintsWhatOneJobPrints) {
  const std::string two =
      WrittenFile("jobs-two.txt", test::BytesOf(Fixture("diff-before-update.txt")) +
                                      test::BytesOf(Fixture("diff-after-update.txt")));
  const std::string missing = std::string(QUELMORA_BUILD_DIR "/report-dump-test-missing.txt");
  std::remove(missing.c_str());
  std::vector<std::string> files = RealReports();
  const size_t real = files.size();
  // Standard input twice in a row: two jobs would read it at once.
  const std::vector<std::string> odd = {missing,
                                        two,
                                        "-",
                                        "-",
                                        Fixture("empty.txt"),
                                        Fixture("random-bytes.bin"),
                                        Fixture("no-version.txt"),
                                        Fixture("sample-report-utf16le.txt")};
  // The odd ones spread among the real ones, and at both ends.
  for (size_t i = 0; i < odd.size(); ++i) {
    files.insert(files.begin() + static_cast<std::ptrdiff_t>(i * (files.size() / odd.size())),
                 odd[i]);
  }
  files.push_back(missing);
  // Standard input long enough to take several reads: the largest real
  // report.
  std::string piped = Fixture("sample-report-cr.txt");
  for (const std::string& report : RealReports()) {
    if (std::filesystem::file_size(report) > std::filesystem::file_size(piped)) piped = report;
  }

  for (const char* format : {"", "--json", "--summary"}) {
    SCOPED_TRACE(testing::Message() << "format \"" << format << "\", " << real << " real reports");
    auto run = [&](const std::vector<std::string>& jobs) {
      std::vector<std::string> arguments;
      if (*format) arguments.push_back(format);
      arguments.insert(arguments.end(), jobs.begin(), jobs.end());
      arguments.insert(arguments.end(), files.begin(), files.end());
      const StandardInputFrom input(piped);
      return test::RunReportDump(arguments);
    };
    const test::Printed one = run({});
    EXPECT_EQ(one.status, 1);
    // Standard input is read once, in its first place; the second finds it ended.
    if (std::string(format) == "--json") {
      EXPECT_NE(one.out.find("{\"file\":\"-\",\"result\":\"ok\""), std::string::npos);
      EXPECT_NE(one.out.find("{\"file\":\"-\",\"result\":\"error\",\"reason\":\"the file holds "
                             "no text"),
                std::string::npos);
    } else {
      EXPECT_NE(one.err.find(missing + ": the file is missing"), std::string::npos) << one.err;
      EXPECT_NE(one.err.find("report-dump: -: the file holds no text"), std::string::npos)
          << one.err;
    }
    for (const std::vector<std::string>& jobs : std::vector<std::vector<std::string>>{
             {"--jobs", "1"}, {"--jobs=2"}, {"--jobs", "4"}, {"--jobs"}}) {
      SCOPED_TRACE(testing::Message() << jobs.back());
      const test::Printed many = run(jobs);
      EXPECT_EQ(many.status, one.status);
      EXPECT_TRUE(many.out == one.out) << "the output differs";
      EXPECT_EQ(many.err, one.err);
    }
  }
}

}  // namespace
}  // namespace quelmora
