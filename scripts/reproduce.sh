#!/usr/bin/env bash
# Builds the release twice from one commit, in two fresh clones in
# different folders, one after the other, as scripts/package.sh makes it,
# and compares the outputs byte for byte: Quelmora.exe and report-dump.exe,
# the zip, the Windows Installer package and the Debian package. Exits 0
# when all are the same, 1 when any differs (and says where), 2 for trouble.
#
#   scripts/reproduce.sh [COMMIT]     (default: HEAD; uncommitted changes are not built)
#
# Takes about eight minutes on two cores (docs/testing.md): it is not part of
# the test command.
set -euo pipefail
cd "$(dirname "$0")/.."
commit=$(git rev-parse --verify "${1:-HEAD}^{commit}") || exit 2
root=$PWD
work=$(mktemp -d "${TMPDIR:-/tmp}/quelmora-reproduce.XXXXXX")
trap 'rm -rf "$work"' EXIT
scripts/setup.sh --packaging

build() { # FOLDER
  git clone --quiet --no-checkout "$root" "$1"
  git -C "$1" checkout --quiet "$commit"
  local started=$SECONDS
  # SOURCE_DATE_EPOCH as package.sh sets it; TZ and umask differ on purpose.
  if ! (cd "$1" && env -u SOURCE_DATE_EPOCH TZ="$2" bash -c "umask $3 && scripts/package.sh") \
    >"$1.log" 2>&1; then
    tail -n 30 "$1.log" >&2
    echo "reproduce.sh: the build in $1 failed" >&2
    exit 2
  fi
  echo "reproduce.sh: built $commit in $1 in $((SECONDS - started)) s"
}
build "$work/first" UTC 022
build "$work/second-build" Pacific/Kiritimati 002

packages=build/packages
(cd "$work/first/$packages" && unzip -q Quelmora-*-win32.zip -d programs)
(cd "$work/second-build/$packages" && unzip -q Quelmora-*-win32.zip -d programs)
different=0
for file in $(cd "$work/first/$packages" && ls *.deb *.zip *.msi programs/*/*.exe); do
  a=$work/first/$packages/$file b=$work/second-build/$packages/$file
  if cmp -s "$a" "$b"; then
    echo "same:      $file ($(sha256sum <"$a" | cut -c1-16))"
  else
    different=1
    echo "DIFFERENT: $file, $(cmp -l "$a" "$b" 2>/dev/null | wc -l) bytes, the first at $(cmp "$a" "$b" | sed 's/.*byte //')"
  fi
done
exit "$different"
