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
#   bench.sh powercut BUILD_DIR N  N rounds of cutting the guest's power while
#                                it writes the presets on an ext4 disk; fails
#                                when a round finds a damaged file system or
#                                an older file than the writes reported done
#
# Results land in BUILD_DIR/kernel/results (one log and one status per suite)
# and BUILD_DIR/kernel/powercut (each round's disk, console and reports).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
command="${1:-}"
build="$(cd "${2:?build folder}" && pwd)"
work="$build/kernel"
results="$work/results"

# Bound on the whole guest run; the suites inside have their own, which add
# up to 720 s. A quiet machine runs them all in under two minutes; the bound
# is for a shared one, where a load average of 11 made a run take 300 s.
guest_limit="${SOLVANE_KERNEL_TIMEOUT:-900}"
# Bound on one power-cut round, from QEMU's start to the last write awaited:
# a round takes about 16 s of one core, and took up to 116 s at a load
# average of 20 on two cores.
powercut_limit=240

# Loaded by the initramfs in this order so that 9p can mount the host's root.
boot_modules=(virtio_ring virtio virtio_pci_modern_dev virtio_pci_legacy_dev virtio_pci
              9pnet 9pnet_virtio netfs fscache 9p)
# And for a power-cut round, its disk's: quicker from the initramfs than
# from the host's root over 9p, which each round's boot would wait for.
disk_modules=(virtio_blk crc16 crc32c_generic mbcache jbd2 ext4)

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

# build_initramfs VERSION FOLDER MODULE...: FOLDER/initramfs.cpio.gz, which
# loads the modules in their order
build_initramfs() {
  local version="$1" folder="$2" tree="$2/initramfs" m path
  shift 2
  rm -rf "$tree"
  mkdir -p "$tree"/{bin,dev,proc,sys,newroot,modules}
  cp /bin/busybox "$tree/bin/busybox"
  for m in "$@"; do
    path="$(find "/lib/modules/$version/kernel" -name "$m.ko" -print -quit)"
    [ -n "$path" ] || fail "module $m.ko is missing from /lib/modules/$version"
    cp "$path" "$tree/modules/"
  done
  sed -e "s|@MODULES@|$*|" \
      -e "s|@GUEST_RUN@|$here/guest-run.sh|" \
      -e "s|@BUILD@|$build|" \
      "$here/guest-init.sh" > "$tree/init"
  chmod 755 "$tree/init"
  (cd "$tree" && find . | busybox cpio -o -H newc 2>/dev/null | gzip -1) > "$folder/initramfs.cpio.gz"
}

# prepare_guest FOLDER MODULE...: checks the tools and leaves in qemu_guest
# QEMU's options for the guest every boot shares (the kernel, its initramfs
# in FOLDER loading the modules, the host's root).
prepare_guest() {
  local tool version folder="$1"
  shift
  for tool in qemu-system-x86_64 busybox timeout; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup installs it)"
  done
  version="$(find_kernel)" || fail "no kernel with modules in /boot (package linux-image-amd64)"
  mkdir -p "$folder"
  build_initramfs "$version" "$folder" "$@"
  echo "Booting Linux $version under QEMU (software emulation)"
  qemu_guest=(-accel tcg -cpu max -smp 1
              -nodefaults -no-user-config -display none -no-reboot
              -kernel "/boot/vmlinuz-$version" -initrd "$folder/initramfs.cpio.gz"
              -virtfs local,path=/,mount_tag=hostroot,security_model=none,readonly=on,multidevs=remap)
}

boot() {
  rm -rf "$results"
  mkdir -p "$results"
  prepare_guest "$work" "${boot_modules[@]}"

  local started=$SECONDS status=0
  timeout --kill-after=10 "$guest_limit" qemu-system-x86_64 "${qemu_guest[@]}" -m 1536 \
    -serial "file:$work/console.log" \
    -append "console=ttyS0 panic=-1 loglevel=4" \
    -audiodev none,id=sound -device ES1370,audiodev=sound \
    -virtfs "local,path=$results,mount_tag=results,security_model=none" \
    || status=$?
  echo "Guest ran for $((SECONDS - started)) s"
  local out_of_time=false
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    out_of_time=true
    echo "$guest_limit" > "$results/out-of-time"
  elif [ "$status" -ne 0 ]; then
    fail "QEMU failed with status $status"
  fi
  if [ ! -f "$results/booted" ]; then
    tail -n 40 "$work/console.log" >&2 || true
    fail "the guest did not come up (console log: $work/console.log)"
  fi
  cat "$results/booted"
  local suite
  for suite in "$results"/*.status; do
    [ -e "$suite" ] && echo "$(basename "$suite" .status): exit $(cat "$suite")"
  done
  # The suites that did run keep their own results: each one's report says
  # whether it passed, and those the budget cut short say so themselves.
  if $out_of_time; then
    for suite in "$results"/*.running; do
      [ -e "$suite" ] && echo "$(basename "$suite" .running): running when the guest's $guest_limit s ran out"
    done
  elif [ ! -f "$results/finished" ]; then
    fail "the guest stopped before its suites finished"
  fi
}

report() {
  local suite="${1:?suite name}"
  if [ ! -f "$results/$suite.status" ]; then
    if [ -f "$results/$suite.running" ]; then
      cat "$results/$suite.log" 2>/dev/null || true
      fail "suite $suite ran out of time: the guest's budget of $(cat "$results/out-of-time" 2>/dev/null || echo '?') s ended during it"
    elif [ -f "$results/out-of-time" ]; then
      fail "suite $suite did not run: the guest's budget of $(cat "$results/out-of-time") s ended before it"
    fi
    fail "suite $suite did not run in the guest (see $work/console.log)"
  fi
  cat "$results/$suite.log"
  local status
  status="$(cat "$results/$suite.status")"
  [ "$status" = 0 ] || fail "suite $suite failed in the guest (exit $status)"
}

# The running power-cut guest's QEMU, killed however the bench ends.
qemu=""
cut_power() {
  if [ -n "$qemu" ]; then
    kill -KILL "$qemu" 2>/dev/null || true
    { wait "$qemu"; } 2>/dev/null || true
    qemu=""
  fi
}
trap cut_power EXIT

# What the guest's writer leaves as generation N (PresetPowerCutWriter).
generation_text() {
  local key
  printf '[Station]\nGeneration=%d\n' "$1"
  for key in $(seq 300); do
    printf '%d=Station %d\n' "$key" "$1"
  done
}

# One round in FOLDER: a new ext4 disk, the guest writing the presets on it
# and reporting each write done on its second serial port, the power cut
# (QEMU killed) a few reports in. Then the disk as the next boot finds it:
# the journal replayed, the file system clean, and the file whole and of the
# last generation reported done, or of the one after it, whose write may
# have returned before the power went but not yet been reported.
powercut_round() {
  local dir="$1" limit="$2" cut_after=$((RANDOM % 6 + 3))
  rm -rf "$dir"
  mkdir -p "$dir/results"
  truncate -s 32M "$dir/disk.img"
  mkfs.ext4 -q -F "$dir/disk.img" || fail "mkfs.ext4 failed"
  : > "$dir/reports.log"

  # The disk takes what the guest wrote at once (cache=unsafe): what the kill
  # loses is what the guest had not yet written, as a power cut would.
  qemu-system-x86_64 "${qemu_guest[@]}" -m 512 \
    -serial "file:$dir/console.log" -serial "file:$dir/reports.log" \
    -append "console=ttyS0 panic=-1 loglevel=4 solvane.powercut" \
    -drive "file=$dir/disk.img,format=raw,if=virtio,cache=unsafe" \
    -virtfs "local,path=$dir/results,mount_tag=results,security_model=none" &
  qemu=$!
  local started=$SECONDS
  while [ "$(grep -c '^done' "$dir/reports.log")" -lt "$cut_after" ]; do
    if ! kill -0 "$qemu" 2>/dev/null; then
      cat "$dir/results/writer.log" "$dir/console.log" >&2 2>/dev/null || true
      fail "the guest stopped before $cut_after writes were reported (folder: $dir)"
    fi
    if [ $((SECONDS - started)) -ge "$limit" ]; then
      tail -n 40 "$dir/console.log" >&2 || true
      fail "the guest did not report $cut_after writes within $limit s (folder: $dir)"
    fi
    sleep 0.05
  done
  cut_power

  local reported found
  reported="$(grep -o '^done [0-9]*' "$dir/reports.log" | tail -n 1 | cut -d' ' -f2)"
  e2fsck -E journal_only -y "$dir/disk.img" >"$dir/fsck.log" 2>&1 \
    || fail "replaying the journal failed (log: $dir/fsck.log)"
  e2fsck -fn "$dir/disk.img" >>"$dir/fsck.log" 2>&1 \
    || fail "the file system is damaged after the power cut (log: $dir/fsck.log)"
  debugfs -R "cat /Solvane.cfg" "$dir/disk.img" >"$dir/Solvane.cfg" 2>/dev/null
  found="$(sed -n 's/^Generation=//p' "$dir/Solvane.cfg")"
  echo "power cut after $reported writes reported done ($((SECONDS - started)) s): the file holds generation ${found:-none}"
  [ -n "$found" ] && generation_text "$found" | cmp -s - "$dir/Solvane.cfg" \
    || fail "the file is missing or torn after the power cut (copy: $dir/Solvane.cfg)"
  [ "$found" -eq "$reported" ] || [ "$found" -eq $((reported + 1)) ] \
    || fail "the file holds generation $found, but generation $reported was reported done"
}

powercut() {
  local rounds="${1:?number of rounds}" round
  for tool in mkfs.ext4 e2fsck debugfs; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (package e2fsprogs)"
  done
  prepare_guest "$work/powercut" "${boot_modules[@]}" "${disk_modules[@]}"
  for round in $(seq "$rounds"); do
    powercut_round "$work/powercut/round$round" "$powercut_limit"
  done
}

case "$command" in
  boot) boot ;;
  report) report "${3:-}" ;;
  powercut) powercut "${3:-}" ;;
  *) fail "usage: bench.sh boot|report|powercut BUILD_DIR [SUITE|ROUNDS]" ;;
esac
