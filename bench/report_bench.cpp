// Throughput of reading a report from its bytes (decoding, line splitting and
// interpretation together), on a realistic report and on hostile shapes, each
// at 1 MiB and 8 MiB so that work growing faster than the input shows up as
// an 8 MiB time well above eight times the 1 MiB one.
//
// Comparing the 1 MiB and 8 MiB benchmarks with each other is only as good as
// the machine is steady between them; on a shared virtual machine it is not
// (the speed of a virtual CPU changed by as much as 1.6 times during a run).
// So "scaling/<input>" also reads the two sizes in turn, four 1 MiB
// reads, one 8 MiB read and four 1 MiB reads again per iteration, and reports
// the median over the iterations of each 8 MiB time over the mean 1 MiB time
// around it, as the counter "ratio" (about 8 for work that grows linearly).
//
// How the allocator gets its memory decides much of the time on a machine
// where touching a fresh page is slow, and left alone glibc changes its mind
// as the run goes on (the mmap threshold follows the largest block freed), so
// that a benchmark's time would depend on the ones run before it. The
// --memory flag fixes it for the whole run:
//   warm (default)  no block is ever mapped or given back: the time is the
//                   reading itself, on memory already in the process;
//   cold            every block of 128 KiB or more is mapped afresh and given
//                   back when freed, as in a report-dump process that reads
//                   one report: the time includes the first touch of each page.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/report_shapes.h"
#include "report/load_report.h"

namespace {

using quelmora::bench::kMiB;

constexpr size_t kSizes[] = {1 * kMiB, 8 * kMiB};

void InterpretBytes(benchmark::State& state, const std::string& input, const std::string& label) {
  // One read before timing: with warm memory the heap then already has room
  // for what a read needs, even when the timed run is the very first (a slow
  // input can be measured on a single iteration). It also makes sure the
  // input counts as a report: one without a version would skip every section
  // and measure nothing of interest.
  if (!quelmora::InterpretReportBytes(input).ok()) {
    state.SkipWithError("input gives no version");
    return;
  }
  for (auto _ : state) {
    quelmora::Reading result = quelmora::InterpretReportBytes(input);
    benchmark::DoNotOptimize(result);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(input.size()));
  state.SetLabel(label);
}

// The best of the repetitions: other work on the machine only ever adds time,
// so the shortest run is the closest to what the reading itself costs.
double Fastest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

// CPU time of this thread: time spent waiting for the CPU does not count.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One read, with the result freed, as in the throughput benchmarks.
double TimeOneRead(const std::string& input) {
  const double start = ThreadSeconds();
  {
    quelmora::Reading result = quelmora::InterpretReportBytes(input);
    benchmark::DoNotOptimize(result);
    benchmark::ClobberMemory();
  }
  return ThreadSeconds() - start;
}

void MeasureScaling(benchmark::State& state, const std::string& small, const std::string& big,
                    const std::string& label) {
  constexpr int kSmallReads = 8;
  // Untimed reads first, for the reason given in InterpretBytes.
  TimeOneRead(big);
  TimeOneRead(small);
  std::vector<double> ratios;
  for (auto _ : state) {
    double small_seconds = 0;
    for (int i = 0; i < kSmallReads / 2; ++i) small_seconds += TimeOneRead(small);
    const double big_seconds = TimeOneRead(big);
    for (int i = 0; i < kSmallReads / 2; ++i) small_seconds += TimeOneRead(small);
    ratios.push_back(big_seconds / (small_seconds / kSmallReads));
    state.SetIterationTime(small_seconds + big_seconds);
  }
  std::sort(ratios.begin(), ratios.end());
  const size_t n = ratios.size();
  const double median = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
  state.counters["ratio"] = median;
  state.SetLabel(label);
}

std::string SizeName(size_t size) {
  return std::to_string(size / kMiB) + "MiB";
}

void RegisterRealistic() {
  auto source = std::make_shared<const quelmora::bench::RealisticSource>(
      quelmora::bench::LoadRealisticSource());
  auto small =
      std::make_shared<const std::string>(quelmora::bench::GrowReport(source->bytes, kSizes[0]));
  auto big =
      std::make_shared<const std::string>(quelmora::bench::GrowReport(source->bytes, kSizes[1]));
  for (const auto& input : {small, big}) {
    const std::string name = "realistic/" + SizeName(input == small ? kSizes[0] : kSizes[1]);
    benchmark::RegisterBenchmark(
        name.c_str(),
        [source, input](benchmark::State& state) { InterpretBytes(state, *input, source->label); })
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("min", Fastest);
  }
  benchmark::RegisterBenchmark("scaling/realistic",
                               [source, small, big](benchmark::State& state) {
                                 MeasureScaling(state, *small, *big, source->label);
                               })
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();
}

void RegisterHostile() {
  for (const quelmora::bench::HostileShape& shape : quelmora::bench::HostileShapes()) {
    // Inputs are made on each run rather than kept, so that all of them
    // together do not sit in memory for the whole session.
    for (size_t size : kSizes) {
      const std::string name = "hostile/" + std::string(shape.name) + "/" + SizeName(size);
      benchmark::RegisterBenchmark(name.c_str(),
                                   [&shape, size](benchmark::State& state) {
                                     const std::string input = shape.make(size);
                                     InterpretBytes(state, input, std::string(shape.label));
                                   })
          ->Unit(benchmark::kMillisecond)
          ->ComputeStatistics("min", Fastest);
    }
    const std::string name = "scaling/hostile/" + std::string(shape.name);
    benchmark::RegisterBenchmark(name.c_str(),
                                 [&shape](benchmark::State& state) {
                                   MeasureScaling(state, shape.make(kSizes[0]),
                                                  shape.make(kSizes[1]), std::string(shape.label));
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
  }
}

// Takes --memory=warm|cold out of the arguments and sets the allocator up.
// Returns false on a bad value.
bool SetUpMemory(int& argc, char** argv) {
  std::string_view mode = "warm";
  constexpr std::string_view kFlag = "--memory=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, kFlag.size()) == kFlag) {
      mode = arg.substr(kFlag.size());
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  if (mode == "warm") {
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT32_MAX);
  } else if (mode == "cold") {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  } else {
    std::fprintf(stderr, "report_bench: --memory must be warm or cold\n");
    return false;
  }
  benchmark::AddCustomContext("memory", std::string(mode));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!SetUpMemory(argc, argv)) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RegisterRealistic();
  RegisterHostile();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
