#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build and test the program.
# Idempotent: when everything is present it only checks and returns, as any
# user; only when something must be installed does it ask for root, through
# sudo when it is not root already. --packaging adds what scripts/package.sh
# needs beyond the tests.
set -euo pipefail

packages=(
  cmake make g++ ninja-build pkg-config
  googletest libgtest-dev libbenchmark-dev
  # report-dump's second opinion on a report's code page (report/code_page.h)
  libuchardet-dev
  clang libclang-rt-dev
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  wine wine32:i386 wine64 fonts-wine
  xvfb xauth x11-apps imagemagick
  python3
  dpkg-dev
  # The fleet's Ansible playbook is checked with Ansible's own tools and run
  # through its WinRM connection (tests/examples); the package "ansible"
  # brings the Windows modules. jq runs the jq lines of docs/fleet.md.
  ansible ansible-lint python3-winrm jq
  # The emulated machine that runs the shipped 32-bit program where this
  # kernel cannot (scripts/test-shipped.sh); its kernel package is only
  # downloaded and unpacked there, never installed.
  qemu-system-x86 busybox-static e2fsprogs
  # The Windows Installer package (wixl and msibuild, with the clock held at
  # the commit's time) and its signature, made and checked by tests too.
  wixl msitools faketime osslsigncode openssl
)
# lintian checks the Debian package. It brings about 130 packages (two
# minutes on this machine) and no test needs it, so only the packaging script
# asks for it.
if [ "${1:-}" = --packaging ]; then
  packages+=(lintian)
fi

# npm's packages, installed for the whole machine: a PowerShell grammar,
# which reads the PowerShell example where there is no PowerShell
# (tests/examples/powershell-parse.mjs). Node and npm come from Debian
# unless the machine has them already (NodeSource's nodejs, for one, holds
# its own npm and refuses Debian's).
npm_packages=(web-tree-sitter@0.25.9 tree-sitter-powershell@0.26.4)
if ! command -v npm >/dev/null; then
  packages+=(nodejs npm)
fi
npm_installed() {
  command -v npm >/dev/null || return 1
  local root
  root=$(npm root -g)
  for p in "${npm_packages[@]}"; do
    grep -qF "\"version\": \"${p##*@}\"" "$root/${p%@*}/package.json" 2>/dev/null || return 1
  done
}
need_npm=0
npm_installed || need_npm=1

missing=()
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  need_i386=1
else
  need_i386=0
fi
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ "$need_i386" = 0 ] && [ "${#missing[@]}" = 0 ] && [ "$need_npm" = 0 ]; then
  exit 0
fi

if [ "$(id -u)" != 0 ]; then
  if command -v sudo >/dev/null; then
    exec sudo "$0" "$@"
  fi
  echo "setup: these packages are missing and installing them needs root: ${missing[*]}" >&2
  exit 1
fi

if [ "$need_i386" = 1 ]; then
  dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
# Others may be installing on this machine at the same time: wait for them.
lock=(-o DPkg::Lock::Timeout=600)
if [ "$need_i386" = 1 ] || [ "${#missing[@]}" != 0 ]; then
  apt-get "${lock[@]}" update -qq
  apt-get "${lock[@]}" install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
  echo "setup: installed ${missing[*]}"
fi
if [ "$need_npm" = 1 ]; then
  # No install scripts: only the grammar's WebAssembly is used, not its
  # native binding, which would be compiled.
  npm install --global --ignore-scripts --legacy-peer-deps --no-audit --no-fund \
    "${npm_packages[@]}" >/dev/null
  echo "setup: installed ${npm_packages[*]} (npm)"
fi
