#!/usr/bin/env bash
# The share's collector (examples/share/collect-share.py) on a made-up
# share: three machines' good files, and beside them what any computer
# account can put into such a share or what a share holds besides (a file
# that answers for another machine, a malformed one first in the order,
# two objects, an array, bytes that are not UTF-8, an empty file, two
# lines, a folder and a link of a machine's name, report-dump's new file
# while it writes, a file of another name). Only the good three are taken,
# each other entry is refused with its reason, and the malformed file
# stops nothing. Then the jq lines of docs/fleet.md that find machines
# that have not reported for some days, and machines of a list that never
# reported, on what was gathered.
# usage: share-collector-test.sh EXAMPLES-DIR DOCS-DIR WORK-DIR
set -euo pipefail
examples=$1 docs=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
collect=$examples/share/collect-share.py
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$work"
share=$work/share
mkdir -p "$share"
# A line as report-dump writes it for a machine, checked DAYS days ago.
line_of() {
  local fixture=$1 computer=$2 days=$3
  jq -c --arg computer "$computer" --arg at "$(date -u -d "-$days days" +%Y-%m-%dT%H:%M:%SZ)" \
    '.computer = $computer | .checked_at = $at' "$here/fleet/$fixture"
}
line_of lab-pc-01.json LAB-PC-01 10 >"$share/LAB-PC-01.json"
line_of lab-pc-02.json LAB-PC-02 1 >"$share/LAB-PC-02.json"
line_of lab-pc-03.json LAB-PC-03 0 >"$share/LAB-PC-03.json"
# LAB-PC-03 again, under LAB-PC-07's name.
cp "$share/LAB-PC-03.json" "$share/LAB-PC-07.json"
head -c 100 "$share/LAB-PC-01.json" >"$share/LAB-PC-00.json"
printf '%s {"computer":"LAB-PC-05"}\n' "$(line_of lab-pc-01.json LAB-PC-05 0)" >"$share/LAB-PC-05.json"
printf '[%s]\n' "$(line_of lab-pc-01.json LAB-PC-06 0)" >"$share/LAB-PC-06.json"
printf '{"computer":"LAB-PC-08","result":"\xff"}\n' >"$share/LAB-PC-08.json"
mkdir "$share/LAB-PC-09.json"
ln -s LAB-PC-01.json "$share/LAB-PC-10.json"
: >"$share/LAB-PC-11.json"
{ line_of lab-pc-01.json LAB-PC-12 0; line_of lab-pc-02.json LAB-PC-12 0; } >"$share/LAB-PC-12.json"
printf '{"computer":"LAB-PC-14"' >"$share/qrd1A2B.tmp"
echo notes >"$share/notes.txt"

status=0
python3 "$collect" "$share" >"$work/fleet.jsonl" 2>"$work/refused.txt" || status=$?
[ "$status" = 1 ] || fail "exit status $status with refused files, not 1"
[ "$(jq -r .computer "$work/fleet.jsonl" | tr '\n' ' ')" = "LAB-PC-01 LAB-PC-02 LAB-PC-03 " ] ||
  fail "not the three good files, in order:"$'\n'"$(cat "$work/fleet.jsonl")"
for computer in LAB-PC-01 LAB-PC-02 LAB-PC-03; do
  [ "$(grep "\"computer\":\"$computer\"" "$work/fleet.jsonl" | jq -cS .)" = "$(jq -cS . "$share/$computer.json")" ] ||
    fail "$computer's line is not its file's"
done
diff -u - "$work/refused.txt" <<'REFUSED' || fail "not every other entry refused with its reason"
collect-share.py: LAB-PC-00.json: refused: not one JSON value (Unterminated string starting at: line 1 column 98 (char 97))
collect-share.py: LAB-PC-05.json: refused: not one JSON value (Extra data: line 1 column 1125 (char 1124))
collect-share.py: LAB-PC-06.json: refused: not a JSON object
collect-share.py: LAB-PC-07.json: refused: its "computer" is LAB-PC-03, not LAB-PC-07
collect-share.py: LAB-PC-08.json: refused: not UTF-8
collect-share.py: LAB-PC-09.json: refused: not a file
collect-share.py: LAB-PC-10.json: refused: a link, not a file
collect-share.py: LAB-PC-11.json: refused: empty
collect-share.py: LAB-PC-12.json: refused: more than one line
collect-share.py: notes.txt: refused: not named <computer>.json
collect-share.py: qrd1A2B.tmp: refused: report-dump's new file, not yet in its place
REFUSED

# A share of good files only: all taken, exit 0, nothing said.
mkdir "$work/good"
cp "$share"/LAB-PC-0[123].json "$work/good/"
python3 "$collect" "$work/good" >"$work/good.jsonl" 2>"$work/good.err" || fail "a share of good files: exit $?"
[ ! -s "$work/good.err" ] && [ "$(wc -l <"$work/good.jsonl")" = 3 ] || fail "a share of good files: $(cat "$work/good.err")"
status=0
python3 "$collect" "$work/no-such-share" >/dev/null 2>"$work/missing.err" || status=$?
[ "$status" = 2 ] && grep -qF "no-such-share: cannot be read" "$work/missing.err" || fail "a missing share: exit $status"

# The jq lines: a week without a report, and a list's machines that never
# reported (LAB-PC-07's forged file does not count as its report).
recipe() {
  grep -E "^    jq .*$1" "$docs/fleet.md" | sed 's/^    //' | head -n 1
}
not_for_days=$(recipe '--argjson days')
never=$(recipe '--rawfile names')
[ -n "$not_for_days" ] && [ -n "$never" ] || fail "docs/fleet.md lacks the jq lines for silent machines"
printf 'LAB-PC-01\nlab-pc-02\r\nLAB-PC-03\nLAB-PC-04\n\nLAB-PC-07\n' >"$work/machines.txt"
cp "$work/fleet.jsonl" "$work/dxdiag-check.jsonl"
got=$(cd "$work" && bash -o pipefail -c "$not_for_days") || fail "$not_for_days"
[[ $got == "LAB-PC-01: last checked "* ]] && [ "$(wc -l <<<"$got")" = 1 ] ||
  fail "not reported for 7 days: $got"
got=$(cd "$work" && bash -o pipefail -c "$never") || fail "$never"
[ "$got" = $'LAB-PC-04\nLAB-PC-07' ] || fail "never reported: $got"
echo "ok: the collector takes only each machine's own file, refuses the rest with a reason, and the jq lines find the silent machines"
