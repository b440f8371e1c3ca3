#!/usr/bin/env bash
# The figures report-dump's targets are set in, for report-dump built from
# each commit given and for this tree, in one run and one table: start-up,
# the real reports one by one, the realistic report at 1 and 8 MiB and
# 1,000 real reports in one call, each over `cat` of the same bytes in the
# same rounds; peak memory above a tiny report's; `--diff`'s peak; and
# instruction counts (bench/targets_bench.py).
#
#   scripts/bench-targets.sh [--reference COMMIT]... [--runs N] [--no-instructions]
#
# Each reference is built in a worktree of its own under build/differential
# (bench/differential.py's build_reference). The inputs are made in
# build/bench-targets/, never in the project: the shapes (make-report-shapes),
# an empty file, and the real reports of ../shared/reports repeated in turn
# up to 1,000 files. Everything is timed on one core (taskset -c 0).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build/native
work=$root/build/bench-targets
count=1000
references=()
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --reference)
      references+=("${2:?--reference needs a commit}")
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
dumps=()
for commit in "${references[@]}"; do
  dump=$(cd bench && python3 -c \
    "import differential, sys; print(differential.build_reference(sys.argv[1]))" "$commit")
  dumps+=(--dump "$(git rev-parse --short "$commit")=$dump")
done
tree="this tree ($(git rev-parse --short HEAD)$(git diff --quiet HEAD || echo ', changed'))"
dumps+=(--dump "$tree=$build/report-dump")

rm -rf "$work"
mkdir -p "$work/shapes" "$work/batch"
"$build/make-report-shapes" "$work/shapes" 1 8 >/dev/null
: >"$work/empty.txt"
shared=$(sed -n 's/^QUELMORA_SHARED_DIR:PATH=//p' "$build/CMakeCache.txt")
sources=()
if [ -n "$shared" ] && [ -d "$shared/reports" ]; then
  for f in "$shared"/reports/*.txt; do sources+=("$f"); done
  for i in $(seq 0 $((count - 1))); do
    cp "${sources[$((i % ${#sources[@]}))]}" "$(printf '%s/batch/report-%04d.txt' "$work" "$i")"
  done
  args+=(--reports "$shared/reports" --batch "$work/batch")
else
  echo "(no real reports in ${shared:-../shared}/reports: their rows are left out)"
fi

echo "Machine: $(nproc) cores; $(uname -r)"
taskset -c 0 python3 bench/targets_bench.py "${dumps[@]}" --shapes "$work/shapes" \
  --tiny "$root/tests/fixtures/sample-report-cr.txt" --empty "$work/empty.txt" "${args[@]}"
