// Throughput of reading a report from its bytes (decoding, line splitting and
// interpretation together), on a realistic report and on hostile shapes, each
// at 1 MiB and 8 MiB so that work growing faster than the input shows up as
// an 8 MiB time well above eight times the 1 MiB one.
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

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "bench/report_shapes.h"
#include "report/load_report.h"

namespace {

using quelmora::bench::kMiB;

constexpr size_t kSizes[] = {1 * kMiB, 8 * kMiB};

void InterpretBytes(benchmark::State& state, const std::string& input, const std::string& label) {
  for (auto _ : state) {
    quelmora::ReportResult result = quelmora::InterpretReportBytes(input);
    benchmark::DoNotOptimize(result);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(input.size()));
  state.SetLabel(label);
  // A shape that lost its version line would skip every section and
  // measure nothing of interest.
  if (!quelmora::InterpretReportBytes(input).ok()) state.SkipWithError("input gives no version");
}

std::string SizeName(size_t size) {
  return std::to_string(size / kMiB) + "MiB";
}

void RegisterRealistic() {
  auto source = std::make_shared<const quelmora::bench::RealisticSource>(
      quelmora::bench::LoadRealisticSource());
  for (size_t size : kSizes) {
    auto input =
        std::make_shared<const std::string>(quelmora::bench::GrowReport(source->bytes, size));
    benchmark::RegisterBenchmark(
        ("realistic/" + SizeName(size)).c_str(),
        [source, input](benchmark::State& state) { InterpretBytes(state, *input, source->label); })
        ->Unit(benchmark::kMillisecond);
  }
}

void RegisterHostile() {
  for (const quelmora::bench::HostileShape& shape : quelmora::bench::HostileShapes()) {
    for (size_t size : kSizes) {
      const std::string name = "hostile/" + std::string(shape.name) + "/" + SizeName(size);
      // Made on each run rather than kept, so that all the inputs together
      // do not sit in memory for the whole session.
      benchmark::RegisterBenchmark(name.c_str(), [&shape, size](benchmark::State& state) {
        const std::string input = shape.make(size);
        InterpretBytes(state, input, std::string(shape.label));
      })->Unit(benchmark::kMillisecond);
    }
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
