// Reading files on several jobs: the queue that hands results on in order
// within a bounded window.
#include "tools/ordered_jobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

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

}  // namespace
}  // namespace quelmora
