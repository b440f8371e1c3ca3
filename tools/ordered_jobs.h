// Numbered jobs run on several threads, their results handed on in their
// numbers' order on the calling thread: report-dump --jobs reads several
// files at once and prints each one's output in the order the files were
// given.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace quelmora {

// Runs job(i, result) for every i below `count` on up to `threads` threads
// of their own, each with the job that `make_job` made on it (so that each
// thread has its own state: a reader, a printer), and hands each result to
// `hand_on` on the calling thread, in the order of i.
//
// Memory stays bounded whatever `count`: a thread takes job i only while i
// is less than `window` jobs ahead of the next result to be handed on, so
// that at most `window` results exist at once, being made, waiting for
// their turn or being handed on. Each result is made in one of `window`
// slots, and the same slot serves job i + window after job i: whatever
// room a result keeps (a buffer's capacity) is used again.
//
// A job that throws stops the others at the next job each takes; what it
// threw is thrown here when its turn comes, after every result before it
// was handed on. Where no thread can be started, the jobs run here, one
// after another.
template <typename Result>
void RunInOrder(size_t count, size_t threads, size_t window,
                const std::function<std::function<void(size_t, Result&)>()>& make_job,
                const std::function<void(Result&)>& hand_on);

namespace ordered_jobs_detail {

template <typename Result>
class Run {
 public:
  using Job = std::function<void(size_t, Result&)>;

  Run(size_t count, size_t window) : count_(count), window_(window), slots_(window) {}

  // A thread's part: takes the next job while the window has room.
  void Work(const std::function<Job()>& make_job) {
    Job job;  // made with the thread's first job: a failure to make it is that job's
    for (;;) {
      size_t index;
      {
        std::unique_lock lock(mutex_);
        room_.wait(lock,
                   [&] { return stopped_ || taken_ == count_ || taken_ < handed_ + window_; });
        if (stopped_ || taken_ == count_) return;
        index = taken_++;
      }
      // The slot is this thread's until it is marked done: the one before
      // in it was handed on before the window let this job be taken.
      Slot& slot = slots_[index % window_];
      try {
        if (!job) job = make_job();
        job(index, slot.result);
      } catch (...) {
        slot.failure = std::current_exception();
      }
      {
        std::lock_guard lock(mutex_);
        slot.done = true;
      }
      done_.notify_one();
    }
  }

  // The calling thread's part: each result in turn, as soon as it is done.
  void HandOn(const std::function<void(Result&)>& hand_on) {
    for (size_t index = 0; index < count_; ++index) {
      Slot& slot = slots_[index % window_];
      {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return slot.done; });
      }
      if (slot.failure) std::rethrow_exception(slot.failure);
      hand_on(slot.result);
      {
        std::lock_guard lock(mutex_);
        slot.done = false;
        ++handed_;
      }
      room_.notify_all();
    }
  }

  // No job is taken after this; a job being run is finished.
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    room_.notify_all();
  }

 private:
  struct Slot {
    Result result;
    std::exception_ptr failure;
    bool done = false;
  };

  const size_t count_;
  const size_t window_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable room_;  // a job may be taken, or none is left
  std::condition_variable done_;  // a result is done
  size_t taken_ = 0;              // jobs taken by the threads
  size_t handed_ = 0;             // results handed on
  bool stopped_ = false;
};

// Stops the run and joins its threads however the calling thread leaves.
template <typename Result>
class Threads {
 public:
  explicit Threads(Run<Result>& run) : run_(run) {}
  Threads(const Threads&) = delete;
  Threads& operator=(const Threads&) = delete;
  ~Threads() {
    run_.Stop();
    for (std::thread& thread : threads_) thread.join();
  }
  // Starts a thread; false when the system starts no more.
  bool Start(const std::function<typename Run<Result>::Job()>& make_job) {
    try {
      threads_.emplace_back([this, &make_job] { run_.Work(make_job); });
      return true;
    } catch (const std::system_error&) {
      return false;
    }
  }
  size_t size() const { return threads_.size(); }

 private:
  Run<Result>& run_;
  std::vector<std::thread> threads_;
};

}  // namespace ordered_jobs_detail

template <typename Result>
void RunInOrder(size_t count, size_t threads, size_t window,
                const std::function<std::function<void(size_t, Result&)>()>& make_job,
                const std::function<void(Result&)>& hand_on) {
  if (window == 0) window = 1;
  ordered_jobs_detail::Run<Result> run(count, window);
  ordered_jobs_detail::Threads<Result> started(run);
  while (started.size() < threads && started.Start(make_job)) {
  }
  if (started.size() == 0) {
    const std::function<void(size_t, Result&)> job = make_job();
    Result result;
    for (size_t index = 0; index < count; ++index) {
      job(index, result);
      hand_on(result);
    }
    return;
  }
  run.HandOn(hand_on);
}

}  // namespace quelmora
