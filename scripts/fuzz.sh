#!/usr/bin/env bash
# Fuzzes report reading (report_fuzzer) or report-dump's JSON line
# (json_fuzzer) for SECONDS (default 60) with libFuzzer.
#
#   scripts/fuzz.sh [--target report_fuzzer|json_fuzzer] [--jobs N] [SECONDS [LIBFUZZER-FLAGS...]]
#
# --jobs N runs N fuzzing processes side by side on the same corpus, each
# for SECONDS (a long session on a machine with N cores to spare).
#
# Configures and builds the fuzz preset (clang) when needed. Inputs are at
# most 4 KiB, enough for a version line and every section rule, and
# mutations draw on a dictionary of the report's keys (tests/fuzz/report.dict).
# The corpus build/fuzz/corpus-<target> is seeded with the test fixtures and,
# when the real reports are present, with pieces of them cut around the
# version line and each section title, and with the start of each as reports
# arrive (double-spaced, replied to, glued, wrapped, UTF-16 without a mark,
# in a log), written to build/fuzz/seeds, never to the project. Crashes and other findings go to build/fuzz/artifacts. Prints
# one summary line and exits non-zero on a finding; the full libFuzzer log is
# build/fuzz/<target>.log. Flags after SECONDS go to libFuzzer after the
# script's own and so win.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"
target=report_fuzzer
jobs=1
while [ $# -gt 0 ]; do
  case "$1" in
    --target)
      target="${2:?--target needs a name}"
      shift 2
      ;;
    --jobs)
      jobs="${2:?--jobs needs a number}"
      shift 2
      ;;
    *) break ;;
  esac
done
case "$target" in
  report_fuzzer | json_fuzzer) ;;
  *)
    echo "fuzz: no target $target (report_fuzzer or json_fuzzer)" >&2
    exit 2
    ;;
esac
seconds="${1:-60}"
shift || true
corpus="$build/corpus-$target"
seeds="$build/seeds"
artifacts="$build/artifacts"
log="$build/$target.log"
max_len=4096

case "$seconds$jobs" in
  '' | *[!0-9]*)
    echo "usage: scripts/fuzz.sh [--target report_fuzzer|json_fuzzer] [--jobs N] [SECONDS [LIBFUZZER-FLAGS...]]" >&2
    exit 2
    ;;
esac

cd "$root"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset fuzz >/dev/null
fi
cmake --build --preset fuzz -j2 --target "$target" >/dev/null

mkdir -p "$corpus" "$artifacts" "$seeds"
for fixture in tests/fixtures/*.txt; do
  cp -n "$fixture" "$corpus/fixture-$(basename "$fixture")"
done
# Pieces of the real reports, when this machine has them.
shared_dir="$(sed -n 's/^QUELMORA_SHARED_DIR:PATH=//p' "$build/CMakeCache.txt")"
if [ -n "$shared_dir" ] && [ -d "$shared_dir/reports" ]; then
  python3 - "$shared_dir/reports" "$seeds" "$max_len" <<'PY'
import pathlib, sys
reports, seeds, max_len = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), int(sys.argv[3])
keys = ["DirectX Version:", "DirectX Debug Levels", "DirectInput Devices", "DirectShow Filters",
        "Video Compressors:", "Audio Compressors:", "Display Devices", "Sound Devices"]
for report in sorted(reports.glob("*.txt")):
    data = report.read_bytes()
    for encoding, mark in (("ascii", b""), ("utf-16-le", b"\xff\xfe"), ("utf-16-be", b"\xfe\xff")):
        if data[:len(mark)] != mark or (not mark and data[:2] in (b"\xff\xfe", b"\xfe\xff")):
            continue
        # The report's start: System Information, its language, the version
        # line and the notes.
        (seeds / f"{report.stem}-head.txt").write_bytes(data[:max_len])
        version_at = data.find(keys[0].encode(encoding))
        if version_at < 0:
            continue
        line_end = data.find("\n".encode(encoding), version_at)
        version = data[version_at:line_end + len("\n".encode(encoding))]
        for n, key in enumerate(keys):
            at = data.find(key.encode(encoding), version_at)
            if at < 0:
                continue
            piece = mark + (version if n else b"") + data[at:]
            (seeds / f"{report.stem}-{n}.txt").write_bytes(piece[:max_len])
    # The start of the report as reports arrive: double-spaced, quoted in
    # a reply, glued after a line, wrapped at 76 columns, in UTF-16 that
    # lost its mark, inside a log.
    if data[:2] in (b"\xff\xfe", b"\xfe\xff"):
        continue
    head = data[:max_len // 2]
    lines = head.replace(b"\r\n", b"\n").split(b"\n")
    shapes = {
        "double-spaced": b"".join(line + b"\r\r\n" for line in lines),
        "reply": b"On Mon, Ann wrote:\n\n" + b"".join(b"> " + line + b"\n" for line in lines) +
                 b"\n-- \nBob\n",
        "glued": b"Cab Guid: 0" + head,
        "wrapped": b"".join(line[i:i + 60] + b"\r\n" for line in lines
                            for i in range(0, max(len(line), 1), 60)),
        "utf16-no-mark": head.decode("latin-1").encode("utf-16-le"),
        "in-a-log": b"10:12:01 [INFO] dxdiag:\n" + head + b"\n10:12:09 [INFO] done\n",
    }
    for name, shaped in shapes.items():
        (seeds / f"{report.stem}-{name}.txt").write_bytes(shaped[:max_len])
PY
fi

# A small quarantine: freed memory is still kept out of use for a while, so
# that a use after free is caught, but the default 256 MiB makes every
# execution a third slower through cache misses.
export ASAN_OPTIONS="quarantine_size_mb=16${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

start_mark="$build/.fuzz-start"
touch "$start_mark"
started=$SECONDS
flags=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len"
  -dict="$root/tests/fuzz/report.dict" -artifact_prefix="$artifacts/" -print_final_stats=1)
set +e
if [ "$jobs" -gt 1 ]; then
  # Each job writes its own log, fuzz-<n>.log, in the current folder; the
  # main log takes in each one as its job ends.
  rm -f "$build"/fuzz-*.log
  (cd "$build" && "$build/$target" "$corpus" "$seeds" "${flags[@]}" -jobs="$jobs" \
    -workers="$jobs" "$@" >"$log" 2>&1)
  code=$?
else
  "$build/$target" "$corpus" "$seeds" "${flags[@]}" "$@" >"$log" 2>&1
  code=$?
fi
set -e
elapsed=$((SECONDS - started))

executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | awk '{s += $1} END {print s}')"
peak_rss="$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | sort -n | tail -n 1)"
corpus_entries="$(grep -o 'corp: [0-9]*/[0-9]*[a-zA-Z]*' "$log" | tail -n 1 | cut -d' ' -f2)"
corpus_files="$(find "$corpus" -type f | wc -l)"
findings="$(find "$artifacts" -type f -newer "$start_mark" ! -name 'slow-unit-*' | wc -l)"
if [ "$code" -ne 0 ] && [ "$findings" -eq 0 ]; then
  # The fuzzer stopped on something that left no input behind.
  findings=1
fi

echo "fuzz: $target: ${executions:-?} executions in ${elapsed} s, corpus ${corpus_entries:-?}" \
  "(${corpus_files} files in build/fuzz/corpus-$target), peak RSS ${peak_rss:-?} MB," \
  "findings: ${findings} (libFuzzer exit ${code})"
if [ "$findings" -ne 0 ]; then
  echo "fuzz: see $log and $artifacts" >&2
  grep -m 20 -E 'ERROR|report_fuzzer:|SUMMARY|Test unit written' "$log" >&2 || true
  exit 1
fi
