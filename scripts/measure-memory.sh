#!/usr/bin/env bash
# Peak memory of report-dump on 8 MiB reports: the realistic one and every
# hostile shape. Prints shape, file size, peak resident set size, its ratio
# to the file size and the run's elapsed time; fails when any ratio reaches
# the limit (12).
#
#   scripts/measure-memory.sh [SIZE-IN-MIB]     (default 8)
#
# Builds the native preset first when its tools are missing or out of date.
# The inputs go to a temporary directory that is removed afterwards.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/native"
size_mib="${1:-8}"
limit=12

if [ ! -x /usr/bin/time ]; then
  echo "measure-memory: /usr/bin/time is needed (Debian package: time)" >&2
  exit 2
fi

cd "$root"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset native >/dev/null
fi
cmake --build --preset native -j2 --target report-dump make-report-shapes >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/make-report-shapes" "$work" "$size_mib" >"$work/list.tsv"

status=0
printf '%-26s %12s %12s %8s %9s\n' shape "file bytes" "peak RSS KiB" ratio "elapsed s"
while IFS=$'\t' read -r name bytes what; do
  file="$work/$name"
  shape="${name%-"${size_mib}"MiB.txt}"
  # report-dump exits 1 for a report without a version; anything else is a
  # failure of the run itself.
  set +e
  /usr/bin/time -f '%M %e' -o "$work/rss" "$build/report-dump" "$file" >/dev/null 2>"$work/stderr"
  code=$?
  set -e
  if [ "$code" -gt 1 ]; then
    echo "measure-memory: report-dump failed on $shape (exit $code):" >&2
    cat "$work/stderr" >&2
    status=1
    continue
  fi
  read -r rss_kib elapsed <<<"$(tail -n 1 "$work/rss")"
  ratio="$(awk -v r="$rss_kib" -v b="$bytes" 'BEGIN { printf "%.2f", r * 1024 / b }')"
  mark=""
  if awk -v x="$ratio" -v l="$limit" 'BEGIN { exit !(x >= l) }'; then
    mark="  <-- at or over ${limit}x"
    status=1
  fi
  printf '%-26s %12d %12d %8s %9s%s\n' "$shape" "$bytes" "$rss_kib" "$ratio" "$elapsed" "$mark"
  if [ "$shape" = realistic ]; then
    echo "  (realistic: $what)"
  fi
done <"$work/list.tsv"

if [ "$status" -ne 0 ]; then
  echo "measure-memory: FAILED (limit: peak RSS under ${limit} times the file size)" >&2
fi
exit "$status"
