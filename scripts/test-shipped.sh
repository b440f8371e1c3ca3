#!/usr/bin/env bash
# Runs the tests labelled shipped on the shipped 32-bit build (preset
# windows) under 32-bit Wine: here, where this machine runs 32-bit code;
# else in an emulated machine that this script sets up and starts, whose
# kernel does (scripts/shipped-guest.sh is its side). Prints CTest's
# summary; exits non-zero on a failed test, a guest that does not boot or
# a time-out.
#
#   scripts/test-shipped.sh [--prefix-only]
#
# --prefix-only makes the guest's Wine prefix image, when it is not made
# yet, and does nothing else: it needs only Wine, not the build, so the
# test command starts it early, beside the builds.
#
# Why an emulated machine: these machines' kernel boots with 32-bit
# emulation off, and no 32-bit program starts on it. They have no KVM
# either, so qemu emulates the processor (TCG): slow, so the tests run with
# their waits stretched (QUELMORA_SHIPPED_SCALE, default 8). The guest runs
# Debian's own kernel, taken from its package (not installed), whose 32-bit
# emulation is on.
#
# Kept in ${XDG_CACHE_HOME:-~/.cache}/quelmora, for every clone on this
# machine: the kernel and its modules, by package version, and the guest's
# Wine prefix as an ext4 image, by the Wine package's version (made in the
# guest, in two to three minutes; made again when Wine changes or the
# image is damaged). The guest sees the image as a snapshot: every run
# starts from the same clean prefix.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build/windows
work=$root/build/shipped
cache=${XDG_CACHE_HOME:-$HOME/.cache}/quelmora
scale=${QUELMORA_SHIPPED_SCALE:-8}
prefix_only=0
[ "${1:-}" = --prefix-only ] && prefix_only=1
mkdir -p "$work" "$cache"

log() { printf 'test-shipped: %s\n' "$*"; }
fail() { log "$*" >&2; exit 1; }
# Whatever ends this script ends the guest too, and leaves no half-made image.
qemu=""
part=""
cleanup() {
  if [ -n "$qemu" ]; then kill "$qemu" 2>/dev/null || true; fi
  if [ -n "$part" ]; then rm -f "$part"; fi
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# Where 32-bit Wine runs here, the tests run here.
if [ "$(scripts/wine-flavour.sh)" = windows ]; then
  [ "$prefix_only" = 1 ] && exit 0
  cmake --preset windows >/dev/null
  cmake --build --preset windows -j"$(nproc)"
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset windows -L shipped </dev/null
  exit
fi

# The kernel of Debian's linux-image-amd64, and the modules the guest loads.
kernel_package=$(apt-cache depends linux-image-amd64 2>/dev/null |
  sed -n 's/^ *Depends: \(linux-image-[0-9].*\)$/\1/p' | head -n 1)
[ -n "$kernel_package" ] || fail "apt-cache knows no linux-image-amd64 (apt-get update?)"
kernel_version=$(apt-cache policy "$kernel_package" | sed -n 's/^ *Candidate: //p')
kernel=$cache/$kernel_package-$kernel_version
modules=$(sed -n 's/^modules="\(.*\)"$/\1/p' scripts/shipped-guest.sh)
if [ ! -f "$kernel/vmlinuz" ]; then
  log "unpacking $kernel_package $kernel_version into $kernel"
  unpack=$(mktemp -d "$cache/unpack.XXXXXX")
  (cd "$unpack" && apt-get download -q "$kernel_package=$kernel_version" >/dev/null 2>&1)
  dpkg-deb -x "$unpack"/*.deb "$unpack/root"
  mkdir -p "$unpack/kernel/modules"
  for module in $modules; do
    file=$(find "$unpack/root/lib/modules" -name "$module.ko")
    [ -n "$file" ] || fail "$kernel_package has no module $module"
    cp "$file" "$unpack/kernel/modules/"
  done
  cp "$unpack"/root/boot/vmlinuz-* "$unpack/kernel/vmlinuz"
  rm -rf "$kernel"
  mv "$unpack/kernel" "$kernel"
  rm -rf "$unpack"
fi

# The initramfs: busybox, the modules and the guest's script as /init.
# Busybox's cpio, as the host has none. Not compressed: unpacking it under
# emulation would take longer than reading it.
initramfs=$work/initramfs
rm -rf "$initramfs" && mkdir -p "$initramfs/bin" "$initramfs/dev" "$initramfs/proc" \
  "$initramfs/sys" "$initramfs/modules"
cp /bin/busybox "$initramfs/bin/"
cp "$kernel"/modules/*.ko "$initramfs/modules/"
cp scripts/shipped-guest.sh "$initramfs/init"
(cd "$initramfs" && find . | busybox cpio -o -H newc 2>/dev/null) >"$work/initramfs.cpio"

# Runs the guest: boot JOB DISK SNAPSHOT LIMIT-SECONDS. Its console shows
# here; its outcome is the status file it writes. Every wait has a
# deadline: a minute to boot, LIMIT for the whole run.
boot() {
  local job=$1 disk=$2 snapshot=$3 limit=$4 console=$work/console-$1.log
  rm -f "$work/status"
  # -cpu max without SMAP: with SMAP, every 32-bit process crashed in the
  # guest's kernel (a page fault at iret). One processor: with two, on a
  # 2-core machine that is busy with something else, the guest is slower.
  # 9p, not a disk image: the guest sees the host's files as they are,
  # without copying the root file system into an image first.
  timeout -k 10 "$limit" qemu-system-x86_64 \
    -accel tcg -cpu max,-smap -smp 1 -m 3072 \
    -nodefaults -no-reboot -display none -serial stdio \
    -kernel "$kernel/vmlinuz" -initrd "$work/initramfs.cpio" \
    -append "console=ttyS0 quiet panic=-1 quelmora_project=$root quelmora_job=$job quelmora_prefix=$build/wineprefix" \
    -virtfs local,path=/,mount_tag=host,security_model=none,readonly=on,multidevs=remap \
    -virtfs local,path="$root",mount_tag=project,security_model=none,multidevs=remap \
    -drive file="$disk",format=raw,if=virtio,snapshot="$snapshot" \
    </dev/null >"$console" 2>&1 &
  qemu=$!
  local started=$SECONDS
  tail -n +1 -f --pid="$qemu" "$console" | tr -d '\r' &
  while ! grep -q '^guest: up' "$console"; do
    if ! kill -0 "$qemu" 2>/dev/null || [ $((SECONDS - started)) -ge 60 ]; then
      kill "$qemu" 2>/dev/null || true
      wait "$qemu" || true
      fail "the guest did not boot (console: $console)"
    fi
    sleep 1
  done
  log "guest up in $((SECONDS - started)) s"
  wait "$qemu" || true
  qemu=""
  wait
  [ -f "$work/status" ] || fail "the guest ended without an outcome, or took over $limit s (console: $console)"
  log "guest done in $((SECONDS - started)) s"
  return "$(cat "$work/status")"
}

# The Wine prefix image, made in the guest when missing or damaged.
wine_version=$(dpkg-query -W -f='${Version}' wine32:i386)
image=$cache/wine-prefix-win32-$wine_version.ext4
if [ ! -f "$image" ] || ! /sbin/e2fsck -fn "$image" >/dev/null 2>&1; then
  log "making the guest's Wine prefix image for Wine $wine_version"
  rm -f "$image"
  part=$image.$$.part
  truncate -s 2G "$part"
  boot prefix "$part" off 900 || fail "making the prefix image failed"
  mv "$part" "$image"
  part=""
fi
[ "$prefix_only" = 1 ] && exit 0

# The shipped build, with the Wine tests registered for the guest. The
# project folder is shared at the same path, so the build's paths hold there.
cmake --preset windows -DQUELMORA_GUEST_TESTS=ON -DQUELMORA_TEST_TIME_SCALE="$scale" >/dev/null
cmake --build --preset windows -j"$(nproc)" --target shipped_slice
mkdir -p "$build/wineprefix"
# The reference check's inputs and expected outputs, made here in seconds.
shared=$(sed -n 's/^QUELMORA_SHARED_DIR:PATH=//p' "$build/CMakeCache.txt")
python3 tests/dump_reference_check.py --reports "$shared/reports" --fixtures tests/fixtures \
  --work "$build/dump-check" --prepare-only || [ $? = 77 ]
boot tests "$image" on 1800
