#!/usr/bin/env bash
# The desk's archive recipe (examples/desk-archive), end to end: the real
# reports (when ../shared is there) and the fixtures dumped by dump.sh with
# two jobs, in batches of a few files, by two processes side by side; the
# lines byte for byte those of one report-dump in one job; every member of
# every line listed in schema.json with its type; schema.sql what
# make-schema-sql.mjs writes; the lines loaded by DuckDB with the published
# schema, the check that every report is there once; each of the four
# questions' answers the same as the README's jq line's on the same lines;
# the Parquet export's rows and names. Then the lines that break an
# inferred schema, each loaded by the published one, and the faults the
# recipe must not pass: a doubled line, a lost report, a line cut short, a
# member that schema.json does not list.
#
#   desk-archive-test.sh PROJECT REPORT_DUMP DUCKDB_MODULES SHARED_REPORTS WORK
set -euo pipefail
project=$(realpath "$1")
report_dump=$(realpath "$2")
modules=$(realpath -m "$3")
shared=$(realpath -m "$4")
work=$(realpath -m "$5")
recipe=$project/examples/desk-archive
fixtures=$project/tests/fixtures

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
[ -e "$modules/@duckdb/node-api/package.json" ] ||
  fail "DuckDB is not installed in $modules (scripts/setup.sh installs it)"
sql() { node "$recipe/run-sql.mjs" --modules "$modules" --threads 2 "$@"; }
members() { jq -r --slurpfile schema "$recipe/schema.json" -f "$project/tests/examples/desk-archive-members.jq" "$@"; }

rm -rf "$work"
mkdir -p "$work/archive"
cd "$work"

# schema.sql is schema.json's.
node "$recipe/make-schema-sql.mjs" | cmp -s - "$recipe/schema.sql" ||
  fail "schema.sql is not what make-schema-sql.mjs writes from schema.json"

# Names unique without case, as Spark, Trino and BigQuery want them: the
# members, and in each section's struct its keys of our own and "labels".
jq -e '[.members[].key | ascii_downcase] as $k | ($k | unique | length) == ($k | length) and
  all(.members[] | select(.own); [.own[].key, "labels" | ascii_downcase] | (unique | length) == length)' \
  "$recipe/schema.json" >/dev/null || fail "schema.json has names that are not unique without case"

# docs/jsonl-schema.md, for people, names every member and key of our own.
for key in $(jq -r '.members[] | .key, (.own // [] | .[].key)' "$recipe/schema.json" | sort -u); do
  grep -q "\`$key\`" "$project/docs/jsonl-schema.md" || fail "docs/jsonl-schema.md does not name $key"
done

# The archive: the real reports, where they are, and the fixtures, copied
# into the work folder (and removed with it), as a desk's folder would hold
# them; a few in a folder of their own.
real=0
if [ -d "$shared" ] && compgen -G "$shared/*.txt" >/dev/null; then
  cp "$shared"/*.txt archive/
  real=$(ls "$shared"/*.txt | wc -l)
fi
mkdir archive/more
cp "$fixtures"/*.txt archive/more/
cp "$fixtures"/archive-*.txt archive/

# Two processes, each its share of batches of 7 files, two jobs each.
REPORT_DUMP=$report_dump "$recipe/dump.sh" --jobs 2 --batch 7 --share 1/2 archive out &
first=$!
REPORT_DUMP=$report_dump "$recipe/dump.sh" --jobs 2 --batch 7 --share 2/2 archive out ||
  fail "dump.sh --share 2/2 failed"
wait "$first" || fail "dump.sh --share 1/2 failed"
batches=$(ls out/*.jsonl | wc -l)
[ "$batches" -ge 3 ] || fail "$batches batches, expected several"

# The same lines as one report-dump in one job over the same files.
find archive -type f -name '*.txt' -print0 | LC_ALL=C sort -z | xargs -0 "$report_dump" --json -- >one-job.jsonl ||
  [ $? -eq 123 ] || fail "report-dump in one job failed"
cat out/batch-*.jsonl | cmp -s - one-job.jsonl ||
  fail "the batches' lines are not those of one report-dump in one job"
lines=$(wc -l <one-job.jsonl)

# Every member listed, with its type.
problems=$(members one-job.jsonl)
[ -z "$problems" ] || fail "members that schema.json does not give:
$problems"

# Loaded with the published schema: every report once.
check=$(sql --no-header --db archive.duckdb --set lines='out/*.jsonl' --set lists='out/*.files' \
  "$recipe/schema.sql" "$recipe/reports.sql") || fail "the archive does not load: $check"
[ "$check" = "ok	$lines	$(find archive -name '*.txt' | wc -l)" ] ||
  fail "the check says: $check (expected ok, $lines lines)"

# The four questions: the SQL file's answer is the README's jq line's.
readme_jq() {
  local line
  line=$(grep -F -- "$1" "$project/README.md" | grep -m1 '^    report-dump --json reports/\*.txt | jq ') ||
    fail "the README has no jq line with $1"
  # The jq command of the line, as the shell would run it.
  eval "${line#*| }"
}
question() {
  local file=$1 pattern=$2 sorted_sql sorted_jq
  sorted_sql=$(sql --no-header --db archive.duckdb "$recipe/questions/$file.sql" | LC_ALL=C sort) ||
    fail "questions/$file.sql failed"
  sorted_jq=$(cat out/batch-*.jsonl | readme_jq "$pattern" | LC_ALL=C sort)
  [ -n "$sorted_sql" ] || fail "questions/$file.sql gives nothing here"
  [ "$sorted_sql" = "$sorted_jq" ] ||
    fail "questions/$file.sql and the README's jq line differ:
$(diff <(echo "$sorted_sql") <(echo "$sorted_jq") | head -20)"
  echo "$sorted_sql"
}
cards=$(question cards-and-drivers '[$f, ."Card name", ."Driver Version", .driver_date // ""]')
old=$(question old-display-drivers 'tonumber - 2')
crashes=$(question graphics-driver-crashes '[$f, .event, .p[0], .parameters.module')
share=$(question below-directx-12 'reduce (inputs | .directx_version')
grep -q 'archive-cab-id-windows10.txt	NVIDIA GeForce GTX 1060 6GB	2020-11-20	2024-03-14' <<<"$old" ||
  fail "the old driver of the fixture is not among the old ones: $old"
grep -q 'archive-error-report-ru-1251.txt	APPCRASH	Diablo III.exe	atidxx64.dll' <<<"$crashes" ||
  fail "the Russian machine's crash in a graphics driver is not found: $crashes"

# Parquet for larger engines: every row, names unique without case.
sql --no-header --db archive.duckdb "$recipe/export-parquet.sql" >/dev/null || fail "the Parquet export failed"
[ "$(sql --no-header "$project/tests/examples/desk-archive-parquet.sql")" = "$lines	0" ] ||
  fail "reports.parquet does not hold the $lines reports with names unique without case"

# The lines that break an inferred schema, each loaded by the published one.
mkdir cases
"$report_dump" --json archive/archive-cab-id-windows10.txt archive/archive-cab-id-windows11.txt >cases/case.jsonl ||
  true
sed 's/^/> /' "$fixtures/sample-report.txt" >cases/quoted.txt
# A key first seen in the last of many lines: past DuckDB's detection sample.
printf '%s\n' $(seq 1 20500 | sed "s|.*|$fixtures/sample-report.txt|") | xargs "$report_dump" --json -- >cases/many.jsonl || true
"$report_dump" --json cases/quoted.txt >>cases/many.jsonl
# Every code page kind and every reason for it.
"$report_dump" --json "$fixtures/sample-report.txt" "$fixtures/sample-report-utf16le.txt" \
  "$fixtures/sample-report-utf8-mark.txt" "$fixtures/archive-error-report-ru-1251.txt" \
  "$fixtures/gbk-with-english-language.gbk" archive/more/ansi-1252.txt >cases/code-pages.jsonl || true
[ -z "$real" ] || [ "$real" = 0 ] || "$report_dump" --json "$shared"/25-*.txt >>cases/code-pages.jsonl
printf '\xc3\xa9\r\nDirectX Version: DirectX 12\r\n' >cases/utf8.txt
"$report_dump" --json cases/utf8.txt >>cases/code-pages.jsonl
"$report_dump" --json --code-page 1250 "$fixtures/sample-report.txt" >>cases/code-pages.jsonl
problems=$(members cases/case.jsonl cases/code-pages.jsonl <(tail -n 2 cases/many.jsonl))
[ -z "$problems" ] || fail "members that schema.json does not give:
$problems"
cat >cases/cases.sql <<'SQL'
CREATE TABLE cab AS SELECT * FROM reports_of('cases/case.jsonl');
CREATE TABLE many AS SELECT * FROM reports_of('cases/many.jsonl');
CREATE TABLE code_pages AS SELECT * FROM reports_of('cases/code-pages.jsonl');
CREATE TABLE archive AS SELECT * FROM reports_of('out/*.jsonl');
SELECT 'labels differing only in case: "Cab Id" and "Cab ID", each in its report',
       (SELECT list(e.labels['Cab Id'] || '/' || coalesce(e.labels['Cab ID'], '-') ORDER BY file)
        FROM (SELECT file, unnest(error_reports) AS e FROM cab))::VARCHAR
UNION ALL
SELECT 'a key first seen in the last of many lines',
       (SELECT count(*) || ' lines, quoted ' || count(quoted) || ': ' || max(quoted) FROM many)
UNION ALL
SELECT 'every code page kind, one type',
       (SELECT string_agg(DISTINCT code_page || ' from ' || code_page_from, ', '
                          ORDER BY code_page || ' from ' || code_page_from) FROM code_pages)
UNION ALL
SELECT 'a localized error report: its event and parameters by name, its labels as written',
       (SELECT e.event || ' ' || e.kind || ' ' || e.parameters['module'] || ' ' || e.labels['Имя события']
        FROM (SELECT unnest(error_reports) AS e FROM archive WHERE file = 'archive/archive-error-report-ru-1251.txt'))
UNION ALL
SELECT 'a file with two reports',
       (SELECT string_agg(report || ': ' || directx_version, ', ' ORDER BY report) FROM archive
        WHERE file = 'archive/archive-two-reports.txt');
SQL
want="labels differing only in case: \"Cab Id\" and \"Cab ID\", each in its report	[0/-, NULL]
a key first seen in the last of many lines	20501 lines, quoted 1: > 
every code page kind, one type	1250 from option, 1251 from language_line, 1252 from system, 936 from detector, utf-16 from byte_order_mark, utf-8 from byte_order_mark, utf-8 from valid_utf8
a localized error report: its event and parameters by name, its labels as written	APPCRASH crash atidxx64.dll APPCRASH
a file with two reports	1: 12, 2: 11"
got=$(sql --no-header "$recipe/schema.sql" cases/cases.sql) || fail "the cases do not load: $got"
[ "$got" = "$want" ] || fail "the cases read:
$got
expected:
$want"

# What the recipe must not pass.
mkdir bad
tamper() {  # tamper NAME COMMAND: a copy of the batches with COMMAND run in it
  rm -rf "bad/$1"
  cp -r out "bad/$1"
  (cd "bad/$1" && eval "$2")
  sql --no-header --set lines="bad/$1/*.jsonl" --set lists="bad/$1/*.files" \
    "$recipe/schema.sql" "$recipe/reports.sql" 2>&1
}
if result=$(tamper doubled 'head -n 1 batch-00000.jsonl >>batch-00001.jsonl'); then
  fail "a doubled line passes the check: $result"
fi
grep -q "1 pairs doubled" <<<"$result" || fail "a doubled line: $result"
# The first report of a file of two, and a file's only report.
lose_first='f=$(grep -l "\"report\":1," *.jsonl | head -n 1); sed -i "0,/\"report\":1,/{/\"report\":1,/d}" "$f"'
if result=$(tamper lost-first "$lose_first"); then
  fail "a lost report passes the check: $result"
fi
grep -q ", 1 with a report missing" <<<"$result" || fail "a lost report: $result"
if result=$(tamper lost-file 'sed -i 1d batch-00002.jsonl'); then
  fail "a lost file passes the check: $result"
fi
grep -q " 1 of [0-9]* files listed not read" <<<"$result" || fail "a lost file: $result"
if result=$(tamper cut 'head -c 5000 batch-00000.jsonl >cut && cat cut >batch-00000.jsonl'); then
  fail "a line cut short loads: $result"
fi
grep -q 'Malformed JSON in file "bad/cut/batch-00000.jsonl"' <<<"$result" || fail "a line cut short: $result"
if result=$(tamper unread 'rm batch-00001.jsonl'); then
  fail "a batch not read passes the check: $result"
fi
grep -q " 7 of [0-9]* files listed not read" <<<"$result" || fail "a batch not read: $result"
head -n 1 one-job.jsonl | sed 's/"result":/"how_read":"whole","result":/' >bad/unlisted.jsonl
grep -m 1 '"driver_date":' one-job.jsonl | sed 's/"driver_date":/"vendor_name":"NVIDIA","driver_date":/' >>bad/unlisted.jsonl
[ "$(members bad/unlisted.jsonl | wc -l)" = 2 ] || fail "members not in schema.json pass: $(members bad/unlisted.jsonl)"

echo "ok: $lines reports of $real real files and the fixtures in $batches batches: loaded with the schema, each once, the four answers the README's, Parquet; the cases load; a doubled, a lost, a cut and an unlisted line are caught"
