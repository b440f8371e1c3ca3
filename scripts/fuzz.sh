#!/usr/bin/env bash
# Fuzzes report reading for SECONDS (default 60) with libFuzzer.
#
#   scripts/fuzz.sh [SECONDS [LIBFUZZER-FLAGS...]]
#
# Configures and builds the fuzz preset (clang) when needed, seeds the corpus
# build/fuzz/corpus with the test fixtures, and also reads the real reports
# when they are present (from where they are: they are not copied). Crashes
# and other findings go to build/fuzz/artifacts. Prints one summary line and
# exits non-zero on a finding; the full libFuzzer log is build/fuzz/fuzz.log.
# Flags after SECONDS go to libFuzzer after the script's own and so win.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"
seconds="${1:-60}"
shift || true
corpus="$build/corpus"
artifacts="$build/artifacts"
log="$build/fuzz.log"

case "$seconds" in
  '' | *[!0-9]*)
    echo "usage: scripts/fuzz.sh [SECONDS [LIBFUZZER-FLAGS...]]" >&2
    exit 2
    ;;
esac

cd "$root"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset fuzz >/dev/null
fi
cmake --build --preset fuzz -j2 --target report_fuzzer >/dev/null

mkdir -p "$corpus" "$artifacts"
for fixture in tests/fixtures/*.txt; do
  cp -n "$fixture" "$corpus/fixture-$(basename "$fixture")"
done
# Real reports, when this machine has them: read in place, never copied.
# libFuzzer writes new inputs only to the first directory.
seed_dirs=()
shared_dir="$(sed -n 's/^QUELMORA_SHARED_DIR:PATH=//p' "$build/CMakeCache.txt")"
if [ -n "$shared_dir" ] && [ -d "$shared_dir/reports" ]; then
  seed_dirs+=("$shared_dir/reports")
fi

start_mark="$build/.fuzz-start"
touch "$start_mark"
started=$SECONDS
set +e
"$build/report_fuzzer" "$corpus" "${seed_dirs[@]}" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=262144 \
  -artifact_prefix="$artifacts/" -print_final_stats=1 "$@" >"$log" 2>&1
code=$?
set -e
elapsed=$((SECONDS - started))

executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
peak_rss="$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -n 1)"
corpus_entries="$(grep -o 'corp: [0-9]*/[0-9]*[a-zA-Z]*' "$log" | tail -n 1 | cut -d' ' -f2)"
corpus_files="$(find "$corpus" -type f | wc -l)"
findings="$(find "$artifacts" -type f -newer "$start_mark" ! -name 'slow-unit-*' | wc -l)"
if [ "$code" -ne 0 ] && [ "$findings" -eq 0 ]; then
  # The fuzzer stopped on something that left no input behind.
  findings=1
fi

echo "fuzz: ${executions:-?} executions in ${elapsed} s, corpus ${corpus_entries:-?}" \
  "(${corpus_files} files in build/fuzz/corpus), peak RSS ${peak_rss:-?} MB," \
  "findings: ${findings} (libFuzzer exit ${code})"
if [ "$findings" -ne 0 ]; then
  echo "fuzz: see $log and $artifacts" >&2
  grep -m 20 -E 'ERROR|report_fuzzer:|SUMMARY|Test unit written' "$log" >&2 || true
  exit 1
fi
