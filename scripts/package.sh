#!/usr/bin/env bash
# Makes this version's packages in build/packages/: the Debian package of
# report-dump, which lintian must pass without errors, and the Windows
# release zip, Quelmora-<version>-win32.zip (the 32-bit build). Nothing is
# uploaded or signed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --packaging
jobs=$(nproc)
out=$PWD/build/packages
rm -rf "$out"

for preset in native windows; do
  cmake --preset "$preset" >/dev/null
  # cpack brings the whole build up to date before it installs, but on one
  # core: build first with all of them.
  cmake --build --preset "$preset" -j"$jobs"
  (cd "build/$preset" && cpack -B "$out")
done

# Errors fail the script; warnings are printed.
lintian --fail-on error "$out"/quelmora-report-dump_*.deb
ls -l "$out"/*.deb "$out"/*.zip
