#!/usr/bin/env bash
# report-dump over 1,000 saved reports in one process, next to one process
# per report and to cat of the same files; then one realistic 1 MiB report
# against cat of it. Whole-process wall times, medians of several runs.
#
#   scripts/bench-batch.sh [--runs N] [--reference COMMIT] [--jobs-only]
#
# Then the batch with --jobs 1, 2 and 4, each on as many cores (taskset),
# paired, the outputs compared byte for byte and the peak memory of each.
# --reference COMMIT measures report-dump as built from that commit (in a
# worktree under build/differential, as bench/differential.py builds it)
# beside --jobs 1, in the same rounds; --jobs-only measures only that.
#
# The 1,000 reports are the real ones in ../shared/reports, repeated in
# turn (copied into build/bench-batch/, never into the project), or, where
# they are missing, the benchmarks' realistic report repeated. The 1 MiB
# report is the realistic report grown to 1 MiB (bench/report_shapes).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build/native
work=$root/build/bench-batch
count=1000
reference=""
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --reference)
      reference="${2:?--reference needs a commit}"
      shift 2
      ;;
    *)
      args+=("$1")
      shift
      ;;
  esac
done

if ! grep -qs '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt"; then
  cmake --preset native >/dev/null
fi
cmake --build --preset native -j2 --target report-dump make-report-shapes >/dev/null

rm -rf "$work"
mkdir -p "$work/reports" "$work/shapes"
shared=$(sed -n 's/^QUELMORA_SHARED_DIR:PATH=//p' "$build/CMakeCache.txt")
sources=()
if [ -n "$shared" ] && [ -d "$shared/reports" ]; then
  for f in "$shared"/reports/*.txt; do sources+=("$f"); done
fi
if [ "${#sources[@]}" -eq 0 ]; then
  "$build/make-report-shapes" --source "$work/source.txt" >/dev/null
  sources=("$work/source.txt")
  echo "(no real reports: the realistic report, repeated)"
fi
for i in $(seq 0 $((count - 1))); do
  cp "${sources[$((i % ${#sources[@]}))]}" "$(printf '%s/reports/report-%04d.txt' "$work" "$i")"
done
"$build/make-report-shapes" "$work/shapes" 1 >/dev/null

if [ -n "$reference" ]; then
  dump=$(cd bench && python3 -c \
    "import differential, sys; print(differential.build_reference(sys.argv[1]))" "$reference")
  args+=(--reference "$dump")
  echo "Reference: report-dump built from $reference"
fi

echo "Machine: $(nproc) cores; $(uname -r)"
python3 bench/batch_bench.py "$build/report-dump" "$work/reports" \
  "$work/shapes/realistic-1MiB.txt" --work "$work/jobs" "${args[@]}"
