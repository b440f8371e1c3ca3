#!/usr/bin/env bash
# The desk's archive recipe (examples/desk-archive) on a machine of CORES
# cores: an archive of COUNT reports made of the real reports repeated in
# turn, dumped by dump.sh with --jobs CORES, loaded into DuckDB with the
# published schema, the four questions asked of its table, the Parquet
# export under a memory limit of 1 GB; the bytes of the JSON Lines and of
# the Parquet file per report, for the repeated reports and for the 36
# distinct ones alone (repeated reports compress better than distinct
# ones). Every command runs under taskset on the first CORES cores.
#
#   scripts/bench-archive.sh [--count N] [--cores N] [--runs N]
#
# The inputs and outputs are made in build/bench-archive/, never in the
# project; times are medians of RUNS (default 3) runs, the load's and the
# export's of one, each with its peak memory (/usr/bin/time) under a
# DuckDB memory limit of 2 GB for the load and 1 GB for the export.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
count=20000
cores=2
runs=3
while [ $# -gt 0 ]; do
  case "$1" in
    --count) count=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    *) echo "usage: scripts/bench-archive.sh [--count N] [--cores N] [--runs N]" >&2; exit 2 ;;
  esac
done
build=$root/build/native
work=$root/build/bench-archive
recipe=$root/examples/desk-archive
modules=$root/build/duckdb/node_modules
cmake --build --preset native -j2 --target report-dump >/dev/null
shared=$(sed -n 's/^QUELMORA_SHARED_DIR:PATH=//p' "$build/CMakeCache.txt")
[ -d "$shared/reports" ] || { echo "bench-archive: no real reports in $shared/reports" >&2; exit 1; }
cpus=0-$((cores - 1))
on_cores() { taskset -c "$cpus" "$@"; }
sql() { on_cores node "$recipe/run-sql.mjs" --modules "$modules" --threads "$cores" "$@"; }
seconds() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# timed RUNS COMMAND...: the median wall time of RUNS runs, in seconds.
timed() {
  local n=$1 start
  shift
  for _ in $(seq "$n"); do
    start=$(seconds)
    "$@" >/dev/null
    echo "$(seconds) - $start" | bc
  done | median
}

rm -rf "$work"
mkdir -p "$work/src" "$work/archive"
cp "$shared"/reports/*.txt "$work/src/"
sources=("$work"/src/*.txt)
for i in $(seq 0 $((count - 1))); do
  ln "${sources[$((i % ${#sources[@]}))]}" "$(printf '%s/archive/report-%06d.txt' "$work" "$i")"
done
cd "$work"
input=$(cat archive/*.txt | wc -c)

dump() { rm -rf out; REPORT_DUMP=$build/report-dump on_cores "$recipe/dump.sh" --jobs "$cores" archive out; }
dump_s=$(timed "$runs" dump)
json=$(cat out/*.jsonl | wc -c)
reports=$(cat out/*.jsonl | wc -l)

rm -f archive.duckdb
load=$( { /usr/bin/time -f '%e %M' taskset -c "$cpus" node "$recipe/run-sql.mjs" --modules "$modules" \
  --threads "$cores" --memory-limit 2GB --db archive.duckdb --set lines='out/*.jsonl' --set lists='out/*.files' \
  "$recipe/schema.sql" "$recipe/reports.sql" >/dev/null; } 2>&1 | tail -n 1)
echo 'SELECT 1;' >select-1.sql
start_s=$(timed "$runs" sql --db archive.duckdb select-1.sql)
questions=()
for q in "$recipe"/questions/*.sql; do
  questions+=("$(basename "$q" .sql) $(timed "$runs" sql --db archive.duckdb "$q")")
done
export_=$( { /usr/bin/time -f '%e %M' taskset -c "$cpus" node "$recipe/run-sql.mjs" --modules "$modules" \
  --threads "$cores" --memory-limit 1GB --db archive.duckdb "$recipe/export-parquet.sql" >/dev/null; } 2>&1 |
  tail -n 1)
parquet=$(wc -c <reports.parquet)
database=$(wc -c <archive.duckdb)

# The 36 distinct reports alone.
mkdir distinct
"$build/report-dump" --json src/*.txt >distinct/lines.jsonl || true
distinct_reports=$(wc -l <distinct/lines.jsonl)
distinct_json=$(wc -c <distinct/lines.jsonl)
(cd distinct && printf 'src/x\0' >x.files &&
  node "$recipe/run-sql.mjs" --modules "$modules" --set lines=lines.jsonl --set lists=x.files \
    "$recipe/schema.sql" <(sed '/^-- Every report once/,$d' "$recipe/reports.sql") \
    "$recipe/export-parquet.sql" >/dev/null)
distinct_parquet=$(wc -c <distinct/reports.parquet)

per() { echo "scale=1; $1 / $2" | bc; }
echo "Machine: $(nproc) cores, timed on $cores ($cpus); $count files, $reports reports, $((input / 1048576)) MiB"
echo
echo "| step | figure |"
echo "|---|---|"
echo "| dump.sh --jobs $cores, median of $runs | $dump_s s, $(per "$dump_s * 1000000" "$reports") µs per report |"
echo "| JSON Lines | $((json / 1048576)) MiB, $(per "$json" "$reports") bytes per report ($(per "$distinct_json" "$distinct_reports") for the $distinct_reports distinct ones) |"
echo "| load into DuckDB (schema.sql, reports.sql with its check), memory limit 2 GB | ${load% *} s, peak $(( ${load#* } / 1024 )) MiB |"
echo "| the DuckDB database | $((database / 1048576)) MiB |"
echo "| DuckDB and node starting, SELECT 1 | $start_s s |"
for q in "${questions[@]}"; do
  echo "| questions/${q% *}.sql, with the start | ${q#* } s |"
done
echo "| Parquet export, memory limit 1 GB | ${export_% *} s, peak $(( ${export_#* } / 1024 )) MiB |"
echo "| Parquet (zstd) | $((parquet / 1048576)) MiB, $(per "$parquet" "$reports") bytes per report ($(per "$distinct_parquet" "$distinct_reports") for the $distinct_reports distinct ones) |"
