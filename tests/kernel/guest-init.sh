#!/bin/busybox sh
# The bench's initramfs: mounts the host's root (shared read-only over 9p)
# and the writable results share, then runs the guest suites from the
# host's own build folder inside that root.
/bin/busybox --install -s /bin
export PATH=/bin

mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev

stop() {
  sync
  poweroff -f
}

for m in @MODULES@; do
  insmod "/modules/$m.ko" || { echo "bench: cannot load $m"; stop; }
done

options=trans=virtio,version=9p2000.L,msize=524288,cache=loose
mount -t 9p -o "$options,ro" hostroot /newroot || { echo "bench: cannot mount the host's root"; stop; }
root=/newroot
mount -t proc proc $root/proc
mount -t sysfs sys $root/sys
mount -t devtmpfs dev $root/dev
# The host's /tmp, kept in sight before the guest gets a /tmp of its own.
mkdir -p /hosttmp
mount -o bind $root/tmp /hosttmp
mount -t tmpfs tmp $root/tmp
mount -t tmpfs run $root/run
# The X server compiles its keyboard map here.
mount -t tmpfs xkb $root/var/lib/xkb 2>/dev/null
# ALSA's default is the guest's card: a sound server's plugin that the host
# makes the default (pipewire-alsa does) has no server in the guest.
mount -t tmpfs alsa $root/etc/alsa/conf.d 2>/dev/null
mkdir -p $root/dev/pts $root/dev/shm $root/tmp/results
mount -t devpts pts $root/dev/pts
mount -t tmpfs shm $root/dev/shm
mount -t 9p -o trans=virtio,version=9p2000.L,msize=524288 results $root/tmp/results \
  || { echo "bench: cannot mount the results share"; stop; }

# The guest's /tmp is its own, so a source or build folder that lies under
# the host's /tmp (a clone made there) is shown again at its own path.
for path in @BUILD@ "$(dirname @GUEST_RUN@)"; do
  case "$path" in
    /tmp/*)
      top="$(echo "$path" | cut -d/ -f1-3)"
      if [ ! -d "$root$top" ]; then
        mkdir -p "$root$top"
        mount -o bind "/hosttmp/${top#/tmp/}" "$root$top" || { echo "bench: cannot show $top in the guest"; stop; }
      fi
      ;;
  esac
done

chroot $root /bin/sh @GUEST_RUN@ @BUILD@ /tmp/results
stop
