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
# instance --benchmark_filter=realistic.
#
# Checked, on the warm runs: at least 200 MiB/s on the realistic report and
# every hostile 8 MiB input within 10 times its 1 MiB time; and peak memory
# under 12 times the file size. A miss is marked and makes the exit status 1.
# The cold runs are shown for what a single report-dump run pays; their
# misses are marked but do not change the exit status.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/native"
min_time="${BENCH_MIN_TIME:-0.5}"
repetitions="${BENCH_REPETITIONS:-5}"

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
  echo "== report_bench --memory=$memory"
  "$build/report_bench" --memory="$memory" \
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
medians = {}
for b in json.load(open(path))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        seconds = b["cpu_time"] * scale[b["time_unit"]]
        medians[b["run_name"]] = (seconds, b.get("bytes_per_second", 0.0), b.get("label", ""))

missed = False
print(f"Medians ({memory} memory, CPU time):")
print(f"  {'input':<42} {'time ms':>10} {'MiB/s':>9}")
for name, (seconds, rate, _) in medians.items():
    note = ""
    if name.startswith("realistic/") and rate / 2**20 < 200:
        note = "  <-- under 200 MiB/s"
        missed = True
    print(f"  {name:<42} {seconds * 1e3:>10.2f} {rate / 2**20:>9.1f}{note}")

print(f"8 MiB / 1 MiB time ({memory} memory):")
for name, (seconds, _, _) in medians.items():
    if not name.endswith("/1MiB"):
        continue
    big = medians.get(name[: -len("1MiB")] + "8MiB")
    if big is None:
        continue
    ratio = big[0] / seconds
    note = ""
    if name.startswith("hostile/") and ratio >= 10:
        note = "  <-- 10 or more"
        missed = True
    print(f"  {name[: -len('/1MiB')]:<42} {ratio:>6.2f}{note}")

if missed:
    print(f"bench: target missed with {memory} memory" + ("" if enforce else " (not enforced)"))
sys.exit(1 if missed and enforce else 0)
EOF
  echo
done

echo "== peak memory (scripts/measure-memory.sh)"
scripts/measure-memory.sh || status=1
exit "$status"
