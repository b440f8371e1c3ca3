#!/usr/bin/env bash
# Makes this version's packages in build/packages/: the Debian package of
# report-dump, which lintian must pass without errors, and from the 32-bit
# Windows build the release zip, Quelmora-<version>-win32.zip, and the
# Windows Installer package, Quelmora-<version>-win32.msi. Nothing is
# uploaded.
#
#   scripts/package.sh [--sign CERT.pfx [--password-file FILE] [--timestamp URL]]
#
# --sign signs both programs (in the zip and in the package) and the package
# with the certificate and key in CERT.pfx (Authenticode, osslsigncode). Its
# password comes from FILE, else from QUELMORA_SIGN_PASSWORD, else there is
# none. --timestamp has each signature time-stamped by that RFC 3161 server,
# so that it stays valid after the certificate expires.
#
# The files' times in the packages are the commit's (SOURCE_DATE_EPOCH, set
# from git unless given): two builds of one commit give the same bytes
# (scripts/reproduce.sh). Inside a git work tree that git refuses, the
# script fails rather than use the build's time.
set -euo pipefail

fail() {
  echo "package.sh: $*" >&2
  exit 2
}
certificate="" password_file="" timestamp=""
while [ $# -gt 0 ]; do
  case "$1" in
    --sign) certificate=${2:?--sign needs a .pfx file}; shift 2 ;;
    --password-file) password_file=${2:?--password-file needs a file}; shift 2 ;;
    --timestamp) timestamp=${2:?--timestamp needs a URL}; shift 2 ;;
    *) fail "unknown argument $1 (usage: package.sh [--sign CERT.pfx [--password-file FILE] [--timestamp URL]])" ;;
  esac
done

# Wrong signing input fails here, before anything is built. The files are
# named from where the script was started.
project=$(cd "$(dirname "$0")/.." && pwd)
sign_options=()
secret=""
trap 'rm -f "$secret"' EXIT
if [ -n "$certificate" ]; then
  [ -f "$certificate" ] && [ -r "$certificate" ] || fail "cannot read the certificate $certificate"
  certificate=$(realpath "$certificate")
  secret=$(mktemp)
  if [ -n "$password_file" ]; then
    [ -r "$password_file" ] || fail "cannot read the password file $password_file"
    head -n 1 "$password_file" >"$secret"
  else
    printf '%s\n' "${QUELMORA_SIGN_PASSWORD:-}" >"$secret"
  fi
  command -v openssl >/dev/null || "$project/scripts/setup.sh" --packaging
  if ! reason=$(openssl pkcs12 -in "$certificate" -passin "file:$secret" -noout 2>&1); then
    fail "cannot open $certificate with the password given (wrong password, or not a .pfx file): $(head -n 1 <<<"$reason")"
  fi
  sign_options=(-D "QUELMORA_SIGN_PKCS12=$certificate" -D "QUELMORA_SIGN_PASSWORD_FILE=$secret")
  if [ -n "$timestamp" ]; then
    sign_options+=(-D "QUELMORA_SIGN_TIMESTAMP=$timestamp")
  fi
elif [ -n "$password_file$timestamp" ]; then
  fail "--password-file and --timestamp go with --sign"
fi

cd "$project"
# The commit's time, from git, first: inside a git work tree that git
# refuses (another user's checkout, "detected dubious ownership", as in a
# container's workspace), or without git, the commit's time cannot be had,
# and the packages would silently carry this build's time instead.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && [ -e .git ]; then
  if ! stamp=$(git -C "$project" log -1 --format=%ct 2>&1) || ! [[ $stamp =~ ^[0-9]+$ ]]; then
    fail "git cannot give this commit's time for the packages: $(head -n 1 <<<"$stamp") (mark the folder safe with git config --global --add safe.directory $project, or set SOURCE_DATE_EPOCH)"
  fi
  SOURCE_DATE_EPOCH=$stamp
  export SOURCE_DATE_EPOCH
elif [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  echo "package.sh: not a git work tree and no SOURCE_DATE_EPOCH: the packages carry this build's time" >&2
fi
scripts/setup.sh --packaging
# A zip keeps its files' times as local times: UTC, wherever it is made.
# The packages keep the modes of the files and folders that cpack makes,
# which follow the umask.
export TZ=UTC
umask 022
jobs=$(nproc)
out=$PWD/build/packages
rm -rf "$out"

for preset in native windows; do
  cmake --preset "$preset" >/dev/null
  # cpack brings the whole build up to date before it installs, but on one
  # core: build first with all of them.
  cmake --build --preset "$preset" -j"$jobs"
  if [ "$preset" = windows ]; then
    (cd "build/$preset" && cpack -B "$out" "${sign_options[@]}")
  else
    (cd "build/$preset" && cpack -B "$out")
  fi
done
rm -rf "$out/_CPack_Packages"

# Errors fail the script; warnings are printed.
lintian --fail-on error "$out"/quelmora-report-dump_*.deb
ls -l "$out"/*.deb "$out"/*.zip "$out"/*.msi
