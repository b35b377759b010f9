#!/usr/bin/env bash
# libmad's source for the Windows builds comes from the repository alone: unpacked with the
# network cut off, it is Debian's source with Debian's patches applied; a package whose files do
# not match the .dsc's checksums is refused.
source "$(dirname "$0")/common.sh"

command -v dpkg-source >/dev/null || skip "dpkg-source is not installed (scripts/setup.sh windows)"
# A network namespace of its own: as root, or as a user where user namespaces are allowed.
if unshare -n true 2>/dev/null; then
    no_network=(unshare -n)
elif unshare -rn true 2>/dev/null; then
    no_network=(unshare -rn)
else
    skip "no network namespace can be made here"
fi

unpack_offline() {  # CHECKOUT CACHE
    "${no_network[@]}" "$1/scripts/unpack-libmad-source.sh" "$2"
}

source_dir="$(unpack_offline "$checkout" "$scratch/cache" 2>"$scratch/unpack.log")" ||
    { cat "$scratch/unpack.log" >&2; fail "libmad's source did not unpack without the network"; }
[ -f "$source_dir/frame.c" ] || fail "no frame.c in $source_dir"
series="$source_dir/debian/patches/series"
applied="$source_dir/.pc/applied-patches"
[ -s "$series" ] || fail "the unpacked source has no Debian patch series"
diff <(grep -v '^#' "$series" | sed '/^$/d') "$applied" ||
    fail "Debian's patches were not all applied"
echo "unpacked without the network: $(wc -l <"$applied") patches applied"

# A copy of the checkout's scripts and package, with one byte of the Debian tarball changed.
copy="$scratch/tampered"
mkdir -p "$copy/scripts" "$copy/third_party"
cp "$checkout/scripts/unpack-libmad-source.sh" "$copy/scripts/"
cp -r "$checkout/third_party/libmad" "$copy/third_party/"
tarball="$(ls "$copy"/third_party/libmad/*.debian.tar.*)"
printf 'X' | dd of="$tarball" bs=1 seek=100 conv=notrunc status=none
if unpack_offline "$copy" "$scratch/tampered-cache" >/dev/null 2>"$scratch/tampered.log"; then
    fail "a package that does not match its .dsc was unpacked"
fi
grep -qi "checksum" "$scratch/tampered.log" ||
    { cat "$scratch/tampered.log" >&2; fail "the refusal does not name the checksum"; }
echo "a tampered package is refused: $(grep -i -m1 checksum "$scratch/tampered.log")"
