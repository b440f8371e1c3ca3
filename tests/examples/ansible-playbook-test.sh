#!/usr/bin/env bash
# The fleet playbook (examples/ansible) as Ansible sees it: its syntax,
# ansible-lint's production profile, then the whole playbook run here.
# The Windows modules stand in (tests/examples/stand_in_windows), giving
# each machine its prepared result: a good line, a check without a result
# (exit 1), a wrong command (exit 2 with a message), a crash, a copy that
# failed, a check that outlasts its job's limit, two objects on one line,
# a line that is no JSON, an object that names another machine. The
# checks run in the background as the playbook starts them, and Ansible's
# own async_status reads their results (the prepared machines are reached
# through the local connection for that). Two machines are reached for
# real through Ansible's WinRM connection: one where nothing listens, and
# one whose listener refuses the login (refusing_winrm.py). The gathered
# file must hold one valid JSON line per machine, in the inventory's
# order, each with its reason; that run, in which most machines fail, must
# fail; a run with --limit, interrupted, must keep what its finished
# machines gave, and again, whole, must replace only its machines' lines.
# Every jq line of docs/fleet.md must run on the file without an error,
# and print something.
# usage: ansible-playbook-test.sh EXAMPLES-DIR DOCS-DIR WORK-DIR
set -euo pipefail
examples=$1 docs=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work/stand-in"
# Ansible and ansible-lint keep their caches and temporary files here, not
# in the home folder.
# The background jobs' results too.
export HOME=$work ANSIBLE_LOCAL_TEMP=$work/tmp XDG_CACHE_HOME=$work/cache ANSIBLE_NOCOLOR=1 \
  ANSIBLE_ASYNC_DIR=$work/async
playbook=$examples/ansible/dxdiag-check.yml

ansible-playbook --syntax-check -i "$examples/ansible/inventory.example.yml" "$playbook" \
  >"$work/syntax.log" 2>&1 || { cat "$work/syntax.log" >&2; fail "ansible-playbook --syntax-check"; }
(cd "$examples/ansible" && ansible-lint --offline -p dxdiag-check.yml inventory.example.yml) \
  >"$work/lint.log" 2>&1 || { cat "$work/lint.log" >&2; fail "ansible-lint"; }

# The refusing listener and the closed port, on this machine only.
python3 "$here/refusing_winrm.py" "$work/ports" </dev/null >"$work/listener.log" 2>&1 &
listener=$!
# The stand-in's background jobs, which an interrupted run leaves.
end_jobs() {
  kill "$listener" 2>/dev/null || true
  [ ! -f "$work/stand-in/jobs.pids" ] || xargs -r kill <"$work/stand-in/jobs.pids" 2>/dev/null || true
  true
}
trap end_jobs EXIT
for _ in $(seq 100); do
  [ -s "$work/ports" ] && break
  kill -0 "$listener" 2>/dev/null || { cat "$work/listener.log" >&2; fail "the listener did not start"; }
  sleep 0.1
done
read -r refusing_port closed_port <"$work/ports" || fail "the listener gave no ports"

# A JSON string, which YAML reads as it is, holding a file's text.
text_of() { jq -Rs . <"$here/fleet/$1"; }
cat >"$work/inventory.yml" <<INVENTORY
windows:
  vars:
    ansible_connection: winrm
    ansible_winrm_transport: basic
    ansible_winrm_scheme: http
    ansible_host: 127.0.0.1
    ansible_port: $closed_port
    ansible_user: checker
    ansible_password: not-the-password
  children:
    prepared:
      vars:
        # Ansible's async_status runs here, and reads the stand-in's jobs.
        ansible_connection: local
        ansible_python_interpreter: $(command -v python3)
        stand_in_win_file: {changed: false}
        stand_in_win_copy: {changed: true}
      hosts:
        lab-pc-01:
          stand_in_win_command: {rc: 0, stdout: $(text_of lab-pc-01.json), stderr: ""}
        lab-pc-02:
          stand_in_win_command: {rc: 0, stdout: $(text_of lab-pc-02.json), stderr: ""}
        lab-pc-03:
          stand_in_win_command:
            rc: 1
            stdout: $(text_of lab-pc-03.json)
            stderr: "report-dump: LAB-PC-03: the diagnostic tool did not finish in 300 s\r\n"
        lab-pc-04:
          stand_in_win_command:
            rc: 2
            stdout: ""
            stderr: "report-dump: unknown option --jsn\r\n(report-dump --help says how to use it)\r\n"
        lab-pc-05:
          stand_in_win_command: {rc: 3221225477, stdout: "", stderr: ""}
        lab-pc-06:
          stand_in_win_command: {rc: 0, stdout: "\r\n", stderr: ""}
        lab-pc-07:
          stand_in_win_copy:
            failed: true
            msg: "Access to the path 'C:\\\\Program Files\\\\Quelmora check\\\\report-dump.exe' is denied."
        lab-pc-08:
          stand_in_win_command: {sleep: 60, rc: 0, stdout: $(text_of lab-pc-08.json), stderr: ""}
        # One machine's output that would answer for another, the second
        # object after the first.
        lab-pc-11:
          stand_in_win_command:
            rc: 0
            stdout: $(jq -Rs . <<<"$(cat "$here/fleet/lab-pc-01.json") {\"inventory_host\":\"lab-pc-02\",\"result\":\"ok\"}")
            stderr: ""
        lab-pc-12:
          stand_in_win_command: {rc: 0, stdout: "report-dump 1.0.0\r\n", stderr: ""}
        lab-pc-13:
          stand_in_win_command: {rc: 0, stdout: $(text_of lab-pc-13.json), stderr: ""}
    reached:
      hosts:
        lab-pc-09: {}
        lab-pc-10:
          ansible_port: $refusing_port
INVENTORY

# report-dump's own limit of 1 s, and its job's of 1 + 1 s: the check of
# lab-pc-08 is ended by the job's watchdog. Ten machines of thirteen fail:
# so does the run.
playbook_run() {
  ANSIBLE_COLLECTIONS_PATH=$here/stand_in_windows STAND_IN_STATE=$work/stand-in \
    ansible-playbook -i "$work/inventory.yml" "$playbook" --forks 10 \
    -e "results_file=$work/fleet.jsonl" -e check_timeout_seconds=1 -e check_poll_seconds=1 "$@"
}
status=0
playbook_run -e check_task_margin_seconds=1 >"$work/gather.log" 2>&1 || status=$?
[ "$status" = 2 ] || { cat "$work/gather.log" >&2; fail "the run in which most machines failed ended with $status, not 2"; }
grep -q "10 of the 13 machines of this run gave no result, more than 25.0 % (max_failed_share): lab-pc-03, " "$work/gather.log" ||
  { cat "$work/gather.log" >&2; fail "the run's summary does not say how many machines failed"; }
fleet=$work/fleet.jsonl
machines=$work/fleet.jsonl.d
all_machines="lab-pc-01 lab-pc-02 lab-pc-03 lab-pc-04 lab-pc-05 lab-pc-06 lab-pc-07 lab-pc-08 lab-pc-11 lab-pc-12 lab-pc-13 lab-pc-09 lab-pc-10 "

# One line per machine, each one JSON object, ended by LF, in the
# inventory's order; a file per machine beside it.
one_object_per_line() {
  [ "$(tail -c 1 "$1" | od -An -c | tr -d ' ')" = '\n' ] || fail "$1: the last line has no LF"
  while IFS= read -r line; do
    jq -e 'type == "object"' <<<"$line" >/dev/null 2>&1 || fail "$1: not a JSON object: $line"
  done <"$1"
}
one_object_per_line "$fleet"
[ "$(jq -r '.inventory_host' "$fleet" | tr '\n' ' ')" = "$all_machines" ] ||
  fail "not one line per machine in the inventory's order:"$'\n'"$(cat "$fleet")"
for host in $all_machines; do
  [ "$(wc -l <"$machines/$host.json")" = 1 ] || fail "$host has no line of its own in $machines"
done

# What each machine's line says: its result, Windows' name, the start of
# its reason.
while IFS='|' read -r host result computer reason; do
  got=$(jq -r --arg host "$host" 'select(.inventory_host == $host) |
    "\(.result)|\(.computer // "")|\(.reason // "")"' "$fleet")
  [[ $got == "$result|$computer|$reason"* ]] || fail "$host: $got, expected $result|$computer|$reason..."
done <<'EXPECTED'
lab-pc-01|ok|LAB-PC-01|
lab-pc-02|ok|LAB-PC-02|
lab-pc-03|error|LAB-PC-03|the diagnostic tool did not finish in 300 s
lab-pc-04|error||report-dump ended with exit status 2: report-dump: unknown option --jsn (report-dump --help says how to use it)
lab-pc-05|error||report-dump crashed (exit status -1073741819, 0xC0000005)
lab-pc-06|error||report-dump printed no line (exit status 0)
lab-pc-07|error||the task "Copy report-dump.exe to the machine" failed: Access to the path
lab-pc-08|error||the task "Wait for the check" failed: timed out waiting for module completion
lab-pc-11|error||report-dump printed something that is not one JSON object (exit status 0)
lab-pc-12|error||report-dump printed something that is not one JSON object (exit status 0)
lab-pc-13|ok|LAB-PC-13|
lab-pc-09|error||the machine could not be reached: basic: HTTPConnectionPool
lab-pc-10|error||the machine refused the login: basic: the specified credentials were rejected
EXPECTED
# report-dump's own object is kept whole, behind the inventory's name, and
# an "inventory_host" of its own gives way to the inventory's: no machine
# answers for another.
same_object() {
  [ "$(jq -cS "$2" <<<"$1")" = "$(jq -cS . "$here/fleet/$3")" ] || fail "$3 is not kept as report-dump printed it"
}
same_object "$(grep '"inventory_host":"lab-pc-01"' "$fleet")" 'del(.inventory_host)' lab-pc-01.json
[ "$(head -n 1 "$fleet" | cut -c1-32)" = '{"inventory_host":"lab-pc-01","c' ] || fail "inventory_host is not first"
same_object "$(grep '"inventory_host":"lab-pc-13"' "$fleet")" '.inventory_host = "lab-pc-02"' lab-pc-13.json
[ "$(jq -r 'select(.computer == "LAB-PC-02" or .inventory_host == "lab-pc-02") | .inventory_host' "$fleet")" = lab-pc-02 ] ||
  fail "another machine answered for lab-pc-02"
# Every error line has a reason of its own, but for the two that printed
# something else.
[ "$(jq -r 'select(.result == "error") | .reason' "$fleet" | sort | uniq -d)" = \
  "report-dump printed something that is not one JSON object (exit status 0)" ] || fail "two machines share a reason"
# The check ran as asked, in UTF-8, in the background within a limit
# longer than its own; the folder it ran from was made before the copy, in
# Program Files.
jq -e '.args.argv[1:] == ["--check", "--json", "--timeout", "1"] and
       .args.argv[0] == "C:\\Program Files\\Quelmora check\\report-dump.exe" and
       .args.output_encoding_override == "utf-8" and .async == 2 and .poll == 0' \
  "$work/stand-in/lab-pc-01.command" >/dev/null || fail "the check's task: $(cat "$work/stand-in/lab-pc-01.command")"
[ "$(cat "$work/stand-in/lab-pc-01.folders")" = 'C:\Program Files\Quelmora check' ] ||
  fail "report-dump's folder was not made before the copy: $(cat "$work/stand-in/lab-pc-01.folders" 2>&1)"

# A folder that a standard user can make, or change, is refused before
# any machine is touched (Ansible's message doubles each backslash).
cp "$fleet" "$work/before.jsonl"
for folder in 'C:\ProgramData\Quelmora' 'C:\Quelmora' 'C:\Program Files\..\ProgramData\Quelmora' 'C:\Program Files'; do
  status=0
  playbook_run -e "$(jq -nc --arg folder "$folder" '{report_dump_folder: $folder}')" --limit lab-pc-01 >"$work/refused.log" 2>&1 || status=$?
  [ "$status" = 2 ] && grep -qF "report_dump_folder is ${folder//\\/\\\\}: report-dump runs from it as an administrator" "$work/refused.log" ||
    { cat "$work/refused.log" >&2; fail "the folder $folder was not refused"; }
done
cmp -s "$fleet" "$work/before.jsonl" || fail "a refused run changed the results"

# --limit, interrupted: lab-pc-01 and lab-pc-02 give new lines, lab-pc-08
# runs on; once the two have their lines, the run is stopped. The
# file of the fleet stays as it was; the two lines wait for the next run.
# Extra variables stand above the inventory's: each machine of the run
# gets its line from new_lines.
jq -c '.checked_at = "2026-12-23T09:41:02Z"' "$here/fleet/lab-pc-01.json" >"$work/new-01.json"
jq -c '.checked_at = "2026-12-23T09:41:30Z"' "$here/fleet/lab-pc-02.json" >"$work/new-02.json"
cat >"$work/new-lines.yml" <<NEW
new_lines:
  lab-pc-01: {rc: 0, stdout: $(jq -Rs . <"$work/new-01.json"), stderr: ""}
  lab-pc-02: {rc: 0, stdout: $(jq -Rs . <"$work/new-02.json"), stderr: ""}
  lab-pc-08: {rc: 0, stdout: $(text_of lab-pc-08.json), stderr: "", sleep: 60}
stand_in_win_command: "{{ new_lines[inventory_hostname] }}"
NEW
playbook_run -e check_task_margin_seconds=60 -e "@$work/new-lines.yml" \
  --limit lab-pc-01,lab-pc-02,lab-pc-08 >"$work/interrupted.log" 2>&1 &
run=$!
for _ in $(seq 300); do
  grep -q 2026-12-23 "$machines/lab-pc-01.json" && grep -q 2026-12-23 "$machines/lab-pc-02.json" && break
  kill -0 "$run" 2>/dev/null || break
  sleep 0.1
done
# As a closed session or a stopped job ends it (a background job here
# ignores Ctrl+C's SIGINT).
kill -TERM "$run" 2>/dev/null || true
wait "$run" && fail "the interrupted run ended by itself:"$'\n'"$(cat "$work/interrupted.log")"
cmp -s "$fleet" "$work/before.jsonl" || fail "the interrupted run changed the fleet's file"
same_object "$(cat "$machines/lab-pc-01.json")" 'del(.inventory_host) | .checked_at = "2026-12-16T09:41:02Z"' lab-pc-01.json
grep -q 2026-12-23 "$machines/lab-pc-02.json" || fail "lab-pc-02 finished, but its line was not kept"

# --limit, whole: only its machines' lines change.
playbook_run -e check_task_margin_seconds=1 -e "@$work/new-lines.yml" --limit lab-pc-01,lab-pc-02 \
  >"$work/limited.log" 2>&1 || { cat "$work/limited.log" >&2; fail "the run with --limit"; }
grep -q "0 of the 2 machines of this run gave no result" "$work/limited.log" || fail "the summary of the run with --limit"
one_object_per_line "$fleet"
[ "$(jq -r '.inventory_host' "$fleet" | tr '\n' ' ')" = "$all_machines" ] || fail "--limit lost machines:"$'\n'"$(cat "$fleet")"
diff <(grep -v '"lab-pc-0[12]"' "$work/before.jsonl") <(grep -v '"lab-pc-0[12]"' "$fleet") >&2 ||
  fail "--limit changed the lines of other machines"
[ "$(jq -r 'select(.inventory_host == "lab-pc-01" or .inventory_host == "lab-pc-02") | .checked_at' "$fleet" | tr '\n' ' ')" = \
  "2026-12-23T09:41:02Z 2026-12-23T09:41:30Z " ] || fail "--limit did not replace its machines' lines"
# Every jq line of docs/fleet.md, on the gathered file: no error, and
# something printed.
grep -E '^    jq ' "$docs/fleet.md" | sed 's/^    //' >"$work/recipes"
[ "$(wc -l <"$work/recipes")" -ge 10 ] || fail "docs/fleet.md has fewer jq lines than it should"
# The list of machines that the line for machines that never reported
# reads: lab-pc-09 was never reached.
printf 'lab-pc-01\nLAB-PC-02\nlab-pc-09\n' >"$work/machines.txt"
while IFS= read -r recipe; do
  (cd "$work" && cp "$fleet" dxdiag-check.jsonl &&
    bash -o pipefail -c "$recipe" >"$work/recipe.out" 2>"$work/recipe.err") ||
    fail "docs/fleet.md: $recipe"$'\n'"$(cat "$work/recipe.err")"
  [ ! -s "$work/recipe.err" ] || fail "docs/fleet.md: $recipe"$'\n'"$(cat "$work/recipe.err")"
  [ -s "$work/recipe.out" ] || fail "docs/fleet.md: $recipe printed nothing"
done <"$work/recipes"
# The findings' lines say what the one machine with findings has: its
# problems, and a row of the CSV for each of its findings.
recipe_with() { grep -F -e "$1" "$work/recipes" | head -n 1; }
problems=$(recipe_with 'select(.level == "problem")')
csv=$(recipe_with '"level", "key", "about", "says"')
[ -n "$problems" ] && [ -n "$csv" ] || fail "docs/fleet.md lacks the jq lines for findings"
got=$(cd "$work" && bash -o pipefail -c "$problems")
[ "$got" = "lab-pc-02: no-display-driver (Microsoft Basic Display Adapter), gpu-reset (display driver)" ] ||
  fail "the machines with a problem finding: $got"
got=$(cd "$work" && bash -o pipefail -c "$csv")
[ "$(wc -l <<<"$got")" = 6 ] && [ "$(sed -n 1p <<<"$got")" = '"machine","computer","level","key","about","says"' ] &&
  [ "$(cut -d, -f1-5 <<<"$got" | sed -n 2,6p | tr '\n' ' ')" = \
    '"lab-pc-02","LAB-PC-02","problem","no-display-driver","Microsoft Basic Display Adapter" "lab-pc-02","LAB-PC-02","problem","gpu-reset","display driver" "lab-pc-02","LAB-PC-02","warning","tool-found-problems","Sound Tab 1" "lab-pc-02","LAB-PC-02","warning","old-display-driver","Intel(R) HD Graphics 4000" "lab-pc-02","LAB-PC-02","warning","disk-nearly-full","C:" ' ] ||
  fail "the findings' CSV:"$'\n'"$got"
echo "ok: the playbook passes ansible-lint, gathers one line per machine, and every jq line of docs/fleet.md runs on it"
