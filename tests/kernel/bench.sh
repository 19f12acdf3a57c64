#!/usr/bin/env bash
# The kernel test bench: boots Debian's kernel under QEMU (software
# emulation, one CPU) with the host's root shared read-only over 9p, loads
# the kernel's emulated devices (snd-dummy, an ES1370 sound card, uhid, cuse)
# and runs the device tests in the guest against them.
#
#   bench.sh boot BUILD_DIR      boot the guest and run every guest suite;
#                                fails when the guest did not come up
#   bench.sh report BUILD_DIR S  print suite S's result; fails when it failed
#                                or never ran
#
# Results land in BUILD_DIR/kernel/results (one log and one status per suite).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
command="${1:-}"
build="$(cd "${2:?build folder}" && pwd)"
work="$build/kernel"
results="$work/results"

# Bound on the whole guest run; the suites inside have their own.
guest_limit="${SOLVANE_KERNEL_TIMEOUT:-300}"

# Loaded by the initramfs in this order so that 9p can mount the host's root.
boot_modules=(virtio_ring virtio virtio_pci_modern_dev virtio_pci_legacy_dev virtio_pci
              9pnet 9pnet_virtio netfs fscache 9p)

fail() {
  echo "kernel bench: $*" >&2
  exit 1
}

# The newest kernel that has both an image in /boot and its modules.
find_kernel() {
  local image version
  for image in $(ls -1v /boot/vmlinuz-* 2>/dev/null | tac); do
    version="${image#/boot/vmlinuz-}"
    if [ -d "/lib/modules/$version/kernel" ]; then
      echo "$version"
      return 0
    fi
  done
  return 1
}

build_initramfs() {
  local version="$1" tree="$work/initramfs" m path
  rm -rf "$tree"
  mkdir -p "$tree"/{bin,dev,proc,sys,newroot,modules}
  cp /bin/busybox "$tree/bin/busybox"
  for m in "${boot_modules[@]}"; do
    path="$(find "/lib/modules/$version/kernel" -name "$m.ko" -print -quit)"
    [ -n "$path" ] || fail "module $m.ko is missing from /lib/modules/$version"
    cp "$path" "$tree/modules/"
  done
  sed -e "s|@MODULES@|${boot_modules[*]}|" \
      -e "s|@GUEST_RUN@|$here/guest-run.sh|" \
      -e "s|@BUILD@|$build|" \
      "$here/guest-init.sh" > "$tree/init"
  chmod 755 "$tree/init"
  (cd "$tree" && find . | busybox cpio -o -H newc 2>/dev/null | gzip -1) > "$work/initramfs.cpio.gz"
}

boot() {
  for tool in qemu-system-x86_64 busybox timeout; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup installs it)"
  done
  local version
  version="$(find_kernel)" || fail "no kernel with modules in /boot (package linux-image-amd64)"
  mkdir -p "$work"
  rm -rf "$results"
  mkdir -p "$results"
  build_initramfs "$version"

  local started=$SECONDS status=0
  echo "Booting Linux $version under QEMU (software emulation)"
  timeout --kill-after=10 "$guest_limit" qemu-system-x86_64 \
    -accel tcg -cpu max -smp 1 -m 1536 \
    -nodefaults -no-user-config -display none -no-reboot \
    -serial "file:$work/console.log" \
    -kernel "/boot/vmlinuz-$version" -initrd "$work/initramfs.cpio.gz" \
    -append "console=ttyS0 panic=-1 loglevel=4" \
    -audiodev none,id=sound -device ES1370,audiodev=sound \
    -virtfs local,path=/,mount_tag=hostroot,security_model=none,readonly=on,multidevs=remap \
    -virtfs "local,path=$results,mount_tag=results,security_model=none" \
    || status=$?
  echo "Guest ran for $((SECONDS - started)) s"
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    tail -n 40 "$work/console.log" >&2 || true
    fail "the guest did not finish within $guest_limit s"
  fi
  [ "$status" -eq 0 ] || fail "QEMU failed with status $status"
  if [ ! -f "$results/booted" ]; then
    tail -n 40 "$work/console.log" >&2 || true
    fail "the guest did not come up (console log: $work/console.log)"
  fi
  cat "$results/booted"
  [ -f "$results/finished" ] || fail "the guest stopped before its suites finished"
  local suite
  for suite in "$results"/*.status; do
    echo "$(basename "$suite" .status): exit $(cat "$suite")"
  done
}

report() {
  local suite="${1:?suite name}"
  [ -f "$results/$suite.status" ] || fail "suite $suite did not run in the guest (see $work/console.log)"
  cat "$results/$suite.log"
  local status
  status="$(cat "$results/$suite.status")"
  [ "$status" = 0 ] || fail "suite $suite failed in the guest (exit $status)"
}

case "$command" in
  boot) boot ;;
  report) report "${3:-}" ;;
  *) fail "usage: bench.sh boot|report BUILD_DIR [SUITE]" ;;
esac
