#!/bin/busybox sh
# The emulated machine's side of scripts/test-shipped.sh, in two stages.
#
# 1. As /init of the initramfs (busybox): load the modules, put the host's
#    file system together as this machine's root, switch_root into stage 2.
# 2. In that root (as PID 1 still, run by the host's busybox): one job, then
#    power off. Its outcome goes to the project folder, which the host reads.
#
# The kernel's command line brings the settings, as environment variables:
#   quelmora_project  the project folder, at the same path as on the host
#   quelmora_job      prefix: make the Wine prefix image on /dev/vda
#                     tests:  run the tests labelled shipped, the prefix
#                             image attached as /dev/vda
#   quelmora_prefix   where the tests expect their Wine prefix
set -euo pipefail
# The modules to load, in dependency order: the initramfs has no modprobe
# data. crc32c comes before ext4, which asks for it by name when it mounts
# an image with checksums. (scripts/test-shipped.sh reads this line to know
# which modules to put into the initramfs.)
modules="virtio_ring virtio virtio_pci_modern_dev virtio_pci_legacy_dev virtio_pci virtio_blk 9pnet 9pnet_virtio netfs fscache 9p overlay crc16 crc32c_generic mbcache jbd2 ext4"

project=${quelmora_project:?}
results=$project/build/shipped

if [ "${1:-}" != stage2 ]; then
  export PATH=/bin
  /bin/busybox --install -s /bin
  mount -t devtmpfs dev /dev
  # The kernel found no /dev/console in the initramfs to give us.
  exec </dev/console >/dev/console 2>&1
  mount -t proc proc /proc
  mount -t sysfs sys /sys
  for module in $modules; do
    insmod "/modules/$module.ko"
  done
  # The host's root, read-only over virtio-9p: the guest runs the host's own
  # Wine, Xvfb, CTest and libraries, so nothing is installed twice. Nothing
  # changes it while the guest runs, hence the loose cache.
  mkdir -p /host /rw /newroot
  mount -t 9p -o trans=virtio,version=9p2000.L,ro,cache=loose,msize=524288 host /host
  # A tmpfs on top of it as an overlay: the guest writes where programs
  # expect to (/root, /var, /etc), and none of it reaches the host.
  mount -t tmpfs -o mode=0755 rw /rw
  mkdir -p /rw/upper /rw/work
  mount -t overlay -o lowerdir=/host,upperdir=/rw/upper,workdir=/rw/work root /newroot
  # The project folder, writable, where the host has it: the build's paths
  # hold in here, and the results go back. Cached: without a cache, programs
  # that Wine maps from it found zeros where their code should be.
  mount -t 9p -o trans=virtio,version=9p2000.L,cache=loose,msize=524288 project "/newroot$project"
  for fs in dev proc sys; do mount --move "/$fs" "/newroot/$fs"; done
  exec switch_root /newroot /bin/busybox sh "$project/scripts/shipped-guest.sh" stage2
fi

# Stage 2. Whatever happens, power off: a shell that ended would panic the
# kernel, which ends the machine too (panic=-1, -no-reboot), but slower.
trap 'sync; poweroff -f' EXIT
# A /tmp of the guest's own: X and Wine keep their sockets there. A project
# that lies in the host's /tmp, as a clone made there does, and the shared
# folder beside it stay in reach through links to the host's /tmp, which
# stays below /host-tmp with the project mounted in it.
mkdir -p /host-tmp
mount -o rbind /tmp /host-tmp
mount -t tmpfs tmp /tmp
for path in "$project" "${project%/*}/shared"; do
  case $path in
    /tmp/?*)
      top=${path#/tmp/}
      top=${top%%/*}
      [ -e "/tmp/$top" ] || ln -s "/host-tmp/$top" "/tmp/$top"
      ;;
  esac
done
mount -t tmpfs run /run
mkdir -p /dev/shm /dev/pts
mount -t tmpfs shm /dev/shm
mount -t devpts pts /dev/pts
export HOME=/root PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin LANG=C.UTF-8
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$results"
echo "guest: up after $(cut -d' ' -f1 /proc/uptime) s"

status=1
case ${quelmora_job:?} in
  prefix)
    # Made in memory, then written to the image in one go.
    prefix=/tmp/prefix
    started=$(cut -d. -f1 /proc/uptime)
    if WINEARCH=win32 timeout 600 "$project/scripts/wine-prefix.sh" "$prefix"; then
      WINEPREFIX=$prefix timeout 60 wineserver -k || true
      WINEPREFIX=$prefix timeout 60 wineserver -w || true
      echo "guest: prefix made in $(($(cut -d. -f1 /proc/uptime) - started)) s"
      mkfs.ext4 -q -F -L quelmora-prefix -d "$prefix" /dev/vda && status=0
    fi
    ;;
  tests)
    mkdir -p "${quelmora_prefix:?}"
    mount -t ext4 /dev/vda "$quelmora_prefix"
    # Standard input is the console, a terminal: Wine would give every
    # program it starts a console of its own.
    set +e
    timeout 1500 \
      xvfb-run -a -s "-screen 0 1280x1024x24" \
      ctest --test-dir "$project/build/windows" -L shipped --output-on-failure </dev/null
    status=$?
    set -e
    ;;
esac
echo "$status" >"$results/status"
