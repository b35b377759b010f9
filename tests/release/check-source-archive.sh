#!/usr/bin/env bash
# Checks the source archive that scripts/package.sh made in dist/: it holds the packaged commit's
# tree, file for file, and in third_party/libmad nothing but libmad's Debian source package (the
# .dsc and the files it lists), the very files the Windows builds were made from; and the fetch
# script unpacks those, without the network, into the same libmad source the builds compiled.
source "$(dirname "$0")/common.sh"

libmad_version="$(scripts/fetch-libmad-source.sh --version)"
tarball="dist/talvero-$version-source.tar.gz"
name="talvero-$version"
[ -f "$tarball" ] || fail "$tarball is missing"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

mkdir "$scratch/archive" "$scratch/commit"
tar -xzf "$tarball" -C "$scratch/archive"
archived="$scratch/archive/$name"
[ -d "$archived" ] || fail "$tarball has no folder $name"

dsc="build/third_party/libmad/libmad_$libmad_version.dsc"
libmad_files=("$(basename "$dsc")")
libmad_files+=($(awk '/^Files:/ { f = 1; next } /^[^ ]/ { f = 0 } f { print $3 }' "$dsc"))
[ ${#libmad_files[@]} -ge 3 ] || fail "$dsc lists too few files: ${libmad_files[*]}"
[ "$(ls -A "$archived/third_party")" = "libmad" ] || fail "third_party holds more than libmad"
diff <(printf '%s\n' "${libmad_files[@]}" | LC_ALL=C sort) \
    <(ls -A "$archived/third_party/libmad" | LC_ALL=C sort) ||
    fail "third_party/libmad does not hold exactly libmad's source package files"
for file in "${libmad_files[@]}"; do
    cmp "$archived/third_party/libmad/$file" "build/third_party/libmad/$file" ||
        fail "$file differs from the one the Windows builds used"
done
unpacked="$("$archived/scripts/fetch-libmad-source.sh" "$scratch/libmad-cache")"
diff -r --exclude=.pc --exclude=.talvero-unpacked "$unpacked" \
    "build/third_party/libmad/libmad-${libmad_version%-*}" ||
    fail "libmad unpacked from the archive differs from the source the Windows builds compiled"
[ ! -e "$scratch/libmad-cache/apt" ] || fail "the fetch script went to the network"
echo "third_party/libmad: ${libmad_files[*]}, unpacked as the builds' libmad"

rm -r "$archived/third_party"
git archive --format=tar --prefix="$name/" HEAD | tar -x -C "$scratch/commit"
diff -r "$scratch/commit/$name" "$archived" || fail "$tarball does not hold the commit's tree"
echo "The rest: the tree of commit $(git rev-parse --short HEAD), $(git ls-tree -r HEAD | wc -l) files"
echo "check-source-archive: passed"
