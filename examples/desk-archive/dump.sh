#!/usr/bin/env bash
# The dump step of the desk's archive: every report under FOLDER read by
# report-dump --json, on every core, in batches, each batch with an output
# file of its own, never one output that several processes share.
#
#   dump.sh [--jobs N] [--batch N] [--share K/M] [--name PATTERN] FOLDER OUT
#
# The files whose names match PATTERN (default '*.txt') under FOLDER, in
# the order of their names, are cut into batches of N files (default
# 5000). Batch B is read by one report-dump --json --jobs N (default: one
# job per core) into OUT/batch-B.jsonl, and OUT/batch-B.files lists the
# files it was given (each name ended by NUL), which reports.sql checks
# the archive against. A batch's output is written beside it and moved
# into place when whole, so a batch cut short leaves no .jsonl; a batch
# whose .jsonl is there for the same list of files is not read again.
#
# Several machines (or processes) over one archive: give each the same
# FOLDER and OUT and its own share, --share 1/3, --share 2/3, --share 3/3;
# each dumps every third batch and writes only its own batches' files.
#
# REPORT_DUMP names the command (default: report-dump on the PATH).
# Exit status 0 when every batch was read (reports without a version
# included: their lines say so), 1 when a batch could not be, 2 for wrong
# usage.
set -euo pipefail

jobs=0
batch=5000
share=1/1
name='*.txt'
usage() {
  echo "dump.sh: $1" >&2
  echo "usage: dump.sh [--jobs N] [--batch N] [--share K/M] [--name PATTERN] FOLDER OUT" >&2
  exit 2
}
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) jobs=${2:-}; shift 2 || usage "--jobs needs a number" ;;
    --batch) batch=${2:-}; shift 2 || usage "--batch needs a number" ;;
    --share) share=${2:-}; shift 2 || usage "--share needs K/M" ;;
    --name) name=${2:-}; shift 2 || usage "--name needs a pattern" ;;
    --) shift; break ;;
    -*) usage "unknown option $1" ;;
    *) break ;;
  esac
done
[ $# -eq 2 ] || usage "FOLDER and OUT, no more and no less"
folder=$1
out=$2
[[ $jobs =~ ^[0-9]+$ ]] || usage "--jobs wants a number, not $jobs"
[[ $batch =~ ^[1-9][0-9]*$ ]] || usage "--batch wants a number above 0, not $batch"
[[ $share =~ ^([1-9][0-9]*)/([1-9][0-9]*)$ ]] || usage "--share wants K/M, not $share"
part=${BASH_REMATCH[1]}
parts=${BASH_REMATCH[2]}
[ "$part" -le "$parts" ] || usage "--share $share: K is at most M"
[ -d "$folder" ] || usage "$folder is not a folder"
report_dump=${REPORT_DUMP:-report-dump}

mkdir -p "$out"
lists=$(mktemp -d "$out/.lists.XXXXXX")
trap 'rm -rf "$lists"' EXIT
# The same batches on every machine: the names in the C locale's order.
find "$folder" -type f -name "$name" -print0 | LC_ALL=C sort -z |
  split -t '\0' -l "$batch" -a 5 -d - "$lists/batch-"

status=0
index=0
for list in "$lists"/batch-*; do
  [ -e "$list" ] || break  # no file at all
  index=$((index + 1))
  [ $(((index - 1) % parts + 1)) -eq "$part" ] || continue
  batch_name=$(basename "$list")
  target=$out/$batch_name
  if [ -e "$target.jsonl" ] && cmp -s "$list" "$target.files"; then
    continue
  fi
  rm -f "$target.jsonl"
  cp "$list" "$target.files"
  # report-dump's own exit status 1 (a report without a version) is no
  # failure of the batch: the lines say which.
  code=0
  xargs -0 -a "$list" "$report_dump" --json --jobs "$jobs" -- >"$target.jsonl.part" || code=$?
  if [ "$code" -gt 1 ] && [ "$code" -ne 123 ]; then
    echo "dump.sh: $batch_name: report-dump stopped (exit status $code); nothing kept of it" >&2
    rm -f "$target.jsonl.part"
    status=1
    continue
  fi
  mv "$target.jsonl.part" "$target.jsonl"
done
exit "$status"
