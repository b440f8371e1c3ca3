#!/usr/bin/env bash
# report-dump --json against cat of the same file, paired, on the realistic
# report and every hostile shape at 1 and 8 MiB: wall-time medians and
# their ratio, the 8 MiB over 1 MiB time, peak memory above a tiny report's
# and the output's size (bench/floor_bench.py).
#
#   scripts/bench-floor.sh [--runs N] [--reference COMMIT] [--only NAME...]
#
# --reference COMMIT first measures report-dump as built from that commit
# (in a worktree under build/differential, as bench/differential.py builds
# it), so that both tables come from the same minutes of the machine.
# The shapes are made in build/bench-floor/, never in the project.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build/native
work=$root/build/bench-floor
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
mkdir -p "$work"
"$build/make-report-shapes" "$work" 1 8 >/dev/null
tiny=$root/tests/fixtures/sample-report-cr.txt

echo "Machine: $(nproc) cores; $(uname -r)"
if [ -n "$reference" ]; then
  dump=$(cd bench && python3 -c \
    "import differential, sys; print(differential.build_reference(sys.argv[1]))" "$reference")
  echo "== report-dump built from $reference"
  python3 bench/floor_bench.py "$dump" "$work" "$tiny" "${args[@]}"
  echo "== report-dump of this tree"
fi
python3 bench/floor_bench.py "$build/report-dump" "$work" "$tiny" "${args[@]}"
