#!/usr/bin/env bash
# The fleet playbook (examples/ansible) as Ansible sees it: its syntax,
# ansible-lint's production profile, and its gathering play run here on
# machines whose check results stand in the inventory, which must give one
# JSON line per machine, in the inventory's order, each ended by LF.
# usage: ansible-playbook-test.sh EXAMPLES-DIR WORK-DIR
set -euo pipefail
examples=$1 work=$2
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work"
# Ansible and ansible-lint keep their caches and temporary files here, not
# in the home folder.
export HOME=$work ANSIBLE_LOCAL_TEMP=$work/tmp XDG_CACHE_HOME=$work/cache ANSIBLE_NOCOLOR=1
playbook=$examples/ansible/dxdiag-check.yml

ansible-playbook --syntax-check -i "$examples/ansible/inventory.example.yml" "$playbook" \
  >"$work/syntax.log" 2>&1 || { cat "$work/syntax.log" >&2; fail "ansible-playbook --syntax-check"; }
(cd "$examples/ansible" && ansible-lint --offline -p dxdiag-check.yml inventory.example.yml) \
  >"$work/lint.log" 2>&1 || { cat "$work/lint.log" >&2; fail "ansible-lint"; }

cat >"$work/inventory.yml" <<'INVENTORY'
windows:
  hosts:
    lab-pc-01:
      check: {stdout: "{\"computer\":\"LAB-PC-01\",\"result\":\"ok\",\"version\":\"DirectX 12\"}\r\n"}
    lab-pc-02:
      check_failure: "winrm: connection refused"
    lab-pc-03:
local:
  hosts:
    localhost:
      ansible_connection: local
INVENTORY
ansible-playbook -i "$work/inventory.yml" "$playbook" --limit localhost \
  -e "results_file=$work/fleet.jsonl" >"$work/gather.log" 2>&1 ||
  { cat "$work/gather.log" >&2; fail "the gathering play"; }
expected='{"computer":"LAB-PC-01","result":"ok","version":"DirectX 12"}
{"computer": "lab-pc-02", "result": "error", "reason": "winrm: connection refused"}
{"computer": "lab-pc-03", "result": "error", "reason": "the machine gave no answer"}'
[ "$(cat "$work/fleet.jsonl")" = "$expected" ] || fail "the gathered lines:"$'\n'"$(cat "$work/fleet.jsonl")"
[ "$(tail -c 1 "$work/fleet.jsonl" | od -An -c | tr -d ' ')" = '\n' ] || fail "the last line has no LF"
echo "ok: the playbook passes ansible-lint and gathers one line per machine"
