#!/usr/bin/env bash
# scripts/package.sh takes the packages' time from the commit, and fails,
# before it installs or builds anything, inside a git work tree that git
# refuses, rather than give the packages the build's time silently:
#  - a .git that leads nowhere;
#  - a checkout owned by another user, which git refuses as "dubious
#    ownership" (as a container's workspace is; only as root, which may
#    give a folder to another user);
#  - with SOURCE_DATE_EPOCH given, git is not asked.
# The script runs from a copy of itself in a scratch project, whose
# scripts/setup.sh only says that it was reached.
#
#   package-date-test.sh SOURCE_DIR WORK_DIR
set -u
src=${1:?usage: package-date-test.sh SOURCE_DIR WORK_DIR}
work=${2:?usage: package-date-test.sh SOURCE_DIR WORK_DIR}
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# A scratch project: package.sh, and a setup.sh that stops it there.
project() {
  rm -rf "$work/$1"
  mkdir -p "$work/$1/scripts"
  cp "$src/scripts/package.sh" "$work/$1/scripts/"
  printf '#!/bin/sh\necho "setup reached: SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH"\nexit 42\n' >"$work/$1/scripts/setup.sh"
  chmod +x "$work/$1/scripts/setup.sh"
}
run() {
  env -u SOURCE_DATE_EPOCH "$@" >"$work/out" 2>&1
  echo $?
}

project nowhere
echo "gitdir: $work/no-such-git-dir" >"$work/nowhere/.git"
status=$(run "$work/nowhere/scripts/package.sh")
[ "$status" = 2 ] && grep -q "git cannot give this commit's time for the packages" "$work/out" ||
  fail "a .git that leads nowhere: status $status: $(cat "$work/out")"

if [ "$(id -u)" = 0 ] && id nobody >/dev/null 2>&1; then
  project foreign
  git -C "$work/foreign" init -q && git -C "$work/foreign" -c user.name=t -c user.email=t@t \
    commit -q --allow-empty -m one
  chown -R nobody "$work/foreign"
  status=$(run env -u SUDO_UID HOME="$work" GIT_CONFIG_NOSYSTEM=1 "$work/foreign/scripts/package.sh")
  [ "$status" = 2 ] && grep -q "dubious ownership" "$work/out" ||
    fail "a checkout git refuses: status $status: $(cat "$work/out")"
  chown -R "$(id -u)" "$work/foreign"
  status=$(run env HOME="$work" "$work/foreign/scripts/package.sh")
  [ "$status" = 42 ] && grep -q "setup reached: SOURCE_DATE_EPOCH=[0-9]" "$work/out" ||
    fail "a checkout of one's own: status $status: $(cat "$work/out")"
else
  echo "not tried: a checkout owned by another user (needs root to make one)"
fi

status=$(run env SOURCE_DATE_EPOCH=1700000000 "$work/nowhere/scripts/package.sh")
[ "$status" = 42 ] && grep -q "SOURCE_DATE_EPOCH=1700000000" "$work/out" ||
  fail "SOURCE_DATE_EPOCH given: status $status: $(cat "$work/out")"

rm -rf "$work"
[ "$failures" -eq 0 ] && echo "package.sh takes the commit's time, and fails where git refuses the work tree"
exit $((failures > 0))
