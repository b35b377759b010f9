#!/bin/sh
# The guest's first process (kernel command line: init=/guest-init). Mounts what Wine, Xvfb and
# PulseAudio need, mounts the host's checkout over 9p at the same path as on the host (so the
# build folders' absolute paths hold inside), runs the command the host left in the checkout,
# and powers the machine off. The host passes the checkout's path as talvero.source=PATH and the
# command's path as talvero.run=PATH on the kernel command line.
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
mounted() { mountpoint -q "$2" || mount -t "$1" "$1" "$2"; }
mounted proc /proc
mounted sysfs /sys
mounted devtmpfs /dev
mkdir -p /dev/pts /dev/shm
mounted devpts /dev/pts
mount -t tmpfs -o mode=1777 tmpfs /dev/shm
mount -t tmpfs -o mode=1777 tmpfs /tmp
mountpoint -q /run || mount -t tmpfs tmpfs /run
mount -o remount,rw /
ip link set lo up 2>/dev/null || true
modprobe 9pnet_virtio 2>/dev/null
modprobe 9p 2>/dev/null

source_dir=""
run=""
for word in $(cat /proc/cmdline); do
    case "$word" in
        talvero.source=*) source_dir=${word#talvero.source=} ;;
        talvero.run=*) run=${word#talvero.run=} ;;
    esac
done
mkdir -p "$source_dir"
if mount -t 9p -o trans=virtio,version=9p2000.L,msize=524288 source "$source_dir"; then
    echo "GUEST: ready at uptime $(cut -d' ' -f1 /proc/uptime) s"
    /bin/bash "$run"
    echo "GUEST: command ended with status $? at uptime $(cut -d' ' -f1 /proc/uptime) s"
    sync
    umount "$source_dir"
else
    echo "GUEST: the checkout could not be mounted"
fi
mount -o remount,ro / 2>/dev/null
sync
echo o >/proc/sysrq-trigger
sleep 10
