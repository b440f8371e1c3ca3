#!/usr/bin/env bash
# The fleet playbook (examples/ansible) as Ansible sees it: its syntax,
# ansible-lint's production profile, then the whole playbook run here.
# The Windows modules stand in (tests/examples/stand_in_windows), giving
# each machine its prepared result: a good line, a check without a result
# (exit 1), a wrong command (exit 2 with a message), a crash, a copy that
# failed, a check that outlasts its task. Two machines are reached for
# real through Ansible's WinRM connection: one where nothing listens, and
# one whose listener refuses the login (refusing_winrm.py). The gathered
# file must hold one valid JSON line per machine, in the inventory's
# order, each with its reason; and every jq line of docs/fleet.md must run
# on it without an error, and print something.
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
export HOME=$work ANSIBLE_LOCAL_TEMP=$work/tmp XDG_CACHE_HOME=$work/cache ANSIBLE_NOCOLOR=1
playbook=$examples/ansible/dxdiag-check.yml

ansible-playbook --syntax-check -i "$examples/ansible/inventory.example.yml" "$playbook" \
  >"$work/syntax.log" 2>&1 || { cat "$work/syntax.log" >&2; fail "ansible-playbook --syntax-check"; }
(cd "$examples/ansible" && ansible-lint --offline -p dxdiag-check.yml inventory.example.yml) \
  >"$work/lint.log" 2>&1 || { cat "$work/lint.log" >&2; fail "ansible-lint"; }

# The refusing listener and the closed port, on this machine only.
python3 "$here/refusing_winrm.py" "$work/ports" </dev/null >"$work/listener.log" 2>&1 &
listener=$!
trap 'kill "$listener" 2>/dev/null || true' EXIT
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
            msg: "Access to the path 'C:\\\\ProgramData\\\\Quelmora\\\\report-dump.exe' is denied."
        lab-pc-08:
          stand_in_win_command: {sleep: 60, rc: 0, stdout: "", stderr: ""}
    reached:
      hosts:
        lab-pc-09: {}
        lab-pc-10:
          ansible_port: $refusing_port
INVENTORY

# report-dump's own limit of 1 s, and its task's of 1 + 1 s: the check of
# lab-pc-08 is ended by Ansible.
ANSIBLE_COLLECTIONS_PATH=$here/stand_in_windows STAND_IN_STATE=$work/stand-in \
  ansible-playbook -i "$work/inventory.yml" "$playbook" --forks 10 \
  -e "results_file=$work/fleet.jsonl" -e check_timeout_seconds=1 -e check_task_margin_seconds=1 \
  >"$work/gather.log" 2>&1 || { cat "$work/gather.log" >&2; fail "the playbook"; }
fleet=$work/fleet.jsonl

# One line per machine, each one JSON object, ended by LF.
[ "$(tail -c 1 "$fleet" | od -An -c | tr -d ' ')" = '\n' ] || fail "the last line has no LF"
while IFS= read -r line; do
  jq -e 'type == "object"' <<<"$line" >/dev/null 2>&1 || fail "not a JSON object: $line"
done <"$fleet"
[ "$(jq -r '.inventory_host' "$fleet" | tr '\n' ' ')" = \
  "lab-pc-01 lab-pc-02 lab-pc-03 lab-pc-04 lab-pc-05 lab-pc-06 lab-pc-07 lab-pc-08 lab-pc-09 lab-pc-10 " ] ||
  fail "not one line per machine in the inventory's order:"$'\n'"$(cat "$fleet")"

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
lab-pc-08|error||the task "Run the check" failed: The ansible.windows.win_command action failed to execute in the expected time frame (2)
lab-pc-09|error||the machine could not be reached: basic: HTTPConnectionPool
lab-pc-10|error||the machine refused the login: basic: the specified credentials were rejected
EXPECTED
# report-dump's own line is kept as it printed it, behind the inventory's name.
grep -qxF "{\"inventory_host\": \"lab-pc-01\", $(cut -c2- "$here/fleet/lab-pc-01.json")" "$fleet" ||
  fail "lab-pc-01's line is not report-dump's"
# Every error line has a reason of its own.
[ "$(jq -r 'select(.result == "error") | .reason' "$fleet" | sort | uniq -d)" = "" ] ||
  fail "two machines share a reason"
# The check ran as asked, in UTF-8, within a task limit longer than its own.
jq -e '.args.argv[1:] == ["--check", "--json", "--timeout", "1"] and
       (.args.argv[0] | endswith("\\report-dump.exe")) and
       .args.output_encoding_override == "utf-8" and .timeout == 2' \
  "$work/stand-in/lab-pc-01.command" >/dev/null || fail "the check's task: $(cat "$work/stand-in/lab-pc-01.command")"

# Every jq line of docs/fleet.md, on the gathered file: no error, and
# something printed.
grep -E '^    jq ' "$docs/fleet.md" | sed 's/^    //' >"$work/recipes"
[ "$(wc -l <"$work/recipes")" -ge 8 ] || fail "docs/fleet.md has fewer jq lines than it should"
while IFS= read -r recipe; do
  (cd "$work" && cp "$fleet" dxdiag-check.jsonl &&
    bash -o pipefail -c "$recipe" >"$work/recipe.out" 2>"$work/recipe.err") ||
    fail "docs/fleet.md: $recipe"$'\n'"$(cat "$work/recipe.err")"
  [ ! -s "$work/recipe.err" ] || fail "docs/fleet.md: $recipe"$'\n'"$(cat "$work/recipe.err")"
  [ -s "$work/recipe.out" ] || fail "docs/fleet.md: $recipe printed nothing"
done <"$work/recipes"
echo "ok: the playbook passes ansible-lint, gathers one line per machine, and every jq line of docs/fleet.md runs on it"
