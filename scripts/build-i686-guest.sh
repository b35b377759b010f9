#!/usr/bin/env bash
# Builds the emulated machine that runs the i686 Windows program: a Debian 12 amd64 system made
# with debootstrap from Debian's archive, with the i386 architecture added inside it, Wine with
# its 32-bit half, Xvfb, PulseAudio, and what the end-to-end harness runs there (sox, lame, libmad for the
# recording checker). The result lies in
# build/i686-guest: root.img (ext4, made from the folder by mkfs.ext4 -d, no loop mount), vmlinuz
# and initrd.img. It is kept there and made again only when its recipe (this script and
# tests/guest/guest-init.sh) changes. Needs root (debootstrap, chroot, owners kept in the image).
#
#   scripts/build-i686-guest.sh
#
# The machine's own apt configuration is only read (for the archive's address), never changed;
# the guest's system gets a copy of it.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
guest="$root/build/i686-guest"
system="$guest/system"

recipe_hash="$(cat scripts/build-i686-guest.sh tests/guest/guest-init.sh | sha256sum | cut -d' ' -f1)"
if [ -f "$guest/root.img" ] && [ "$(cat "$guest/recipe.sha256" 2>/dev/null)" = "$recipe_hash" ]; then
    echo "build-i686-guest: the machine in $guest is up to date"
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "build-i686-guest: must run as root (debootstrap and chroot)" >&2
    exit 1
fi
scripts/setup.sh guest

sources=/etc/apt/sources.list.d/debian.sources
archive="$(awk '/^URIs:/ { print $2; exit }' "$sources" 2>/dev/null || true)"
if [ -z "$archive" ]; then
    echo "build-i686-guest: no Debian archive named in $sources" >&2
    exit 1
fi

log() { echo "[$(date +%T)] build-i686-guest: $*"; }

unmount_system() {
    local point
    for point in dev/pts dev sys proc; do
        if mountpoint -q "$system/$point"; then umount "$system/$point"; fi
    done
}
trap unmount_system EXIT

rm -rf "$guest"
mkdir -p "$guest"
log "debootstrap of Debian 12 (amd64)"
debootstrap --variant=minbase --arch=amd64 \
    --include=linux-image-amd64,udev,kmod,iproute2,procps \
    bookworm "$system" "$archive" >"$guest/debootstrap.log" 2>&1 ||
    { tail -20 "$guest/debootstrap.log" >&2; exit 1; }

# Services never start inside the chroot.
printf '#!/bin/sh\nexit 101\n' >"$system/usr/sbin/policy-rc.d"
chmod +x "$system/usr/sbin/policy-rc.d"
cp "$sources" "$system/etc/apt/sources.list.d/debian.sources"
rm -f "$system/etc/apt/sources.list"
for point in proc sys dev dev/pts; do mount --bind "/$point" "$system/$point"; done

log "Wine with its 32-bit half, Xvfb, PulseAudio, libmad"
chroot "$system" /bin/bash -euc '
    export DEBIAN_FRONTEND=noninteractive
    dpkg --add-architecture i386
    apt-get update -q
    apt-get install -y -q --no-install-recommends wine wine32 wine64 libwine libwine:i386 \
        fonts-wine libxrender1:i386 libxcursor1:i386 libxi6:i386 libxrandr2:i386 \
        libxinerama1:i386 libxcomposite1:i386 libxfixes3:i386 libxxf86vm1:i386 \
        libgnutls30:i386 libdbus-1-3:i386 xvfb xauth pulseaudio pulseaudio-utils libmad0 sox lame \
        coreutils time
    apt-get clean' >"$guest/packages.log" 2>&1 || { tail -20 "$guest/packages.log" >&2; exit 1; }
unmount_system

echo guest >"$system/etc/hostname"
install -m 755 tests/guest/guest-init.sh "$system/guest-init"

log "the disk image"
truncate -s 6G "$guest/root.img"
mkfs.ext4 -q -F -L guest-root -d "$system" "$guest/root.img"
cp "$system"/boot/vmlinuz-* "$guest/vmlinuz"
cp "$system"/boot/initrd.img-* "$guest/initrd.img"
rm -rf "$system"
echo "$recipe_hash" >"$guest/recipe.sha256"
log "done: $(du -sh "$guest/root.img" | cut -f1) used"
