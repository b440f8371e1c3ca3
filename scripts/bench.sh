#!/usr/bin/env bash
# Builds the native preset (Release), runs the report benchmarks with the
# allocator warm and then cold (see bench/report_bench.cpp), prints the
# median throughput of each input and the 8 MiB / 1 MiB time ratio of each
# shape, then measures peak memory with scripts/measure-memory.sh.
#
#   scripts/bench.sh [REPORT_BENCH-FLAGS...]
#
# BENCH_MIN_TIME (seconds per repetition, default 0.5) and BENCH_REPETITIONS
# (default 5) tune the run; extra flags go to report_bench as they are, for
# instance --benchmark_filter=realistic. report_bench is kept on one CPU,
# BENCH_CPU (default 0; empty: anywhere): on the development machine one
# virtual CPU was often 1.6 times slower than the other, and a process moved
# between them in the middle of a run measured some inputs on each.
#
# Throughput is the median of the repetitions (CPU time). The 8 MiB / 1 MiB
# time ratios come from the scaling/ benchmarks, which read both sizes in
# turn so that both see the machine in the same state.
#
# Checked, on the warm runs: at least 200 MiB/s (median) on the realistic
# report and every hostile 8 MiB input within 10 times its 1 MiB time; and
# peak memory under 12 times the file size. A miss is marked and makes the
# exit status 1.
# The cold runs are shown for what a single report-dump run pays; their
# misses are marked but do not change the exit status.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/native"
min_time="${BENCH_MIN_TIME:-0.5}"
repetitions="${BENCH_REPETITIONS:-5}"
cpu="${BENCH_CPU-0}"
pin=()
where=""
if [ -n "$cpu" ] && command -v taskset >/dev/null; then
  pin=(taskset -c "$cpu")
  where=" on CPU $cpu"
fi

cd "$root"
if ! grep -qs '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt"; then
  cmake --preset native >/dev/null
fi
cmake --build --preset native -j2 --target report_bench report-dump make-report-shapes >/dev/null
if [ ! -x "$build/report_bench" ]; then
  echo "bench: report_bench was not built; is Google Benchmark (libbenchmark-dev) installed?" >&2
  exit 2
fi

status=0
for memory in warm cold; do
  json="$build/bench-$memory.json"
  echo "== report_bench --memory=$memory$where"
  "${pin[@]}" "$build/report_bench" --memory="$memory" \
    --benchmark_min_time="$min_time" \
    --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$json" --benchmark_out_format=json \
    "$@"
  echo
  enforce=1
  [ "$memory" = cold ] && enforce=0
  python3 - "$json" "$memory" "$enforce" <<'EOF' || status=1
import json
import sys

path, memory, enforce = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
stats = {}  # input -> {"median": (seconds, bytes per second), "min": ...}
ratios = {}  # input -> median 8 MiB / 1 MiB time ratio
for b in json.load(open(path))["benchmarks"]:
    aggregate = b.get("aggregate_name")
    name = b["run_name"]
    if name.startswith("scaling/"):
        if aggregate == "median":
            ratios[name[len("scaling/"):].removesuffix("/manual_time")] = b["ratio"]
    elif aggregate in ("median", "min"):
        seconds = b["cpu_time"] * scale[b["time_unit"]]
        stats.setdefault(name, {})[aggregate] = (seconds, b.get("bytes_per_second", 0.0))

missed = False
print(f"CPU time per read, {memory} memory (median and fastest of the repetitions):")
print(f"  {'input':<42} {'median ms':>10} {'MiB/s':>8} {'fastest ms':>11} {'MiB/s':>8}")
for name, s in stats.items():
    (median, median_rate), (fastest, _) = s["median"], s["min"]
    # Every repetition reads the same bytes: rate times time is constant.
    # (The "min" of the rates would be the slowest run's rate.)
    fastest_rate = median_rate * median / fastest
    note = ""
    if name.startswith("realistic/") and median_rate / 2**20 < 200:
        note = "  <-- under 200 MiB/s"
        missed = True
    print(f"  {name:<42} {median * 1e3:>10.2f} {median_rate / 2**20:>8.1f}"
          f" {fastest * 1e3:>11.2f} {fastest_rate / 2**20:>8.1f}{note}")

print(f"8 MiB / 1 MiB time, {memory} memory (read in turn, median of the repetitions;")
print("the separate benchmarks' medians in brackets):")
for name, ratio in ratios.items():
    separate = ""
    small, big = stats.get(name + "/1MiB"), stats.get(name + "/8MiB")
    if small and big:
        separate = f"  ({big['median'][0] / small['median'][0]:.2f})"
    note = ""
    if name.startswith("hostile/") and ratio >= 10:
        note = "  <-- 10 or more"
        missed = True
    print(f"  {name:<42} {ratio:>6.2f}{separate}{note}")

if missed:
    print(f"bench: target missed with {memory} memory" + ("" if enforce else " (not enforced)"))
sys.exit(1 if missed and enforce else 0)
EOF
  echo
done

echo "== peak memory (scripts/measure-memory.sh)"
scripts/measure-memory.sh || status=1
exit "$status"
