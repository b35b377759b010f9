#!/usr/bin/env bash
# Checks the source archive that scripts/package.sh made in dist/: it holds the packaged commit's
# tree, file for file, with nothing added; its third_party/ holds nothing but libmad's Debian
# source package (the .dsc and the files it lists); and the archive's own unpack script makes of
# those, with the network cut off where this machine allows it, the very libmad source the
# Windows builds compiled.
source "$(dirname "$0")/common.sh"

libmad_version="$(scripts/unpack-libmad-source.sh --version)"
tarball="dist/talvero-$version-source.tar.gz"
name="talvero-$version"
[ -f "$tarball" ] || fail "$tarball is missing"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

mkdir "$scratch/archive" "$scratch/commit"
tar -xzf "$tarball" -C "$scratch/archive"
archived="$scratch/archive/$name"
[ -d "$archived" ] || fail "$tarball has no folder $name"

git archive --format=tar --prefix="$name/" HEAD | tar -x -C "$scratch/commit"
diff -r "$scratch/commit/$name" "$archived" || fail "$tarball does not hold exactly the commit's tree"
echo "The tree of commit $(git rev-parse --short HEAD), $(git ls-tree -r HEAD | wc -l) files"

dsc="$archived/third_party/libmad/libmad_$libmad_version.dsc"
[ -f "$dsc" ] || fail "$tarball has no $(basename "$dsc")"
libmad_files=("$(basename "$dsc")")
libmad_files+=($(awk '/^Files:/ { f = 1; next } /^[^ ]/ { f = 0 } f { print $3 }' "$dsc"))
[ ${#libmad_files[@]} -ge 3 ] || fail "$dsc lists too few files: ${libmad_files[*]}"
[ "$(ls -A "$archived/third_party")" = "libmad" ] || fail "third_party holds more than libmad"
diff <(printf '%s\n' "${libmad_files[@]}" | LC_ALL=C sort) \
    <(ls -A "$archived/third_party/libmad" | LC_ALL=C sort) ||
    fail "third_party/libmad does not hold exactly libmad's source package files"

# Where no network namespace can be made (no root, no user namespaces) the unpack runs as it is;
# it has no way to the network either way.
no_network=()
if unshare -n true 2>/dev/null; then
    no_network=(unshare -n)
elif unshare -rn true 2>/dev/null; then
    no_network=(unshare -rn)
fi
unpacked="$("${no_network[@]}" "$archived/scripts/unpack-libmad-source.sh" "$scratch/libmad-cache")" ||
    fail "the archive's libmad source package does not unpack"
diff -r --exclude=.pc --exclude=.talvero-unpacked "$unpacked" \
    "build/third_party/libmad/libmad-${libmad_version%-*}" ||
    fail "libmad unpacked from the archive differs from the source the Windows builds compiled"
echo "third_party/libmad: ${libmad_files[*]}, unpacked as the builds' libmad"
echo "check-source-archive: passed"
