#!/usr/bin/env bash
# Checks the source archive that scripts/package.sh made in dist/: it holds exactly the packaged
# commit's files and libmad's Debian source package files (the .dsc and what it lists), those are
# the very files the Windows builds were made from, and the fetch script unpacks them from the
# archive, without the network, into the same libmad source the builds compiled.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/release-version.sh

fail() {
    echo "check-source-archive: FAILED: $*" >&2
    exit 1
}

version="$(release_version)"
libmad_version="$(scripts/fetch-libmad-source.sh --version)"
tarball="dist/talvero-$version-source.tar.gz"
name="talvero-$version"
[ -f "$tarball" ] || fail "$tarball is missing"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

dsc="build/third_party/libmad/libmad_$libmad_version.dsc"
libmad_files=("$(basename "$dsc")")
libmad_files+=($(awk '/^Files:/ { f = 1; next } /^[^ ]/ { f = 0 } f { print $3 }' "$dsc"))
[ ${#libmad_files[@]} -ge 3 ] || fail "$dsc lists too few files: ${libmad_files[*]}"
expected="$(git ls-tree -r --name-only HEAD | sed "s|^|$name/|"; printf "$name/third_party/libmad/%s\n" "${libmad_files[@]}")"
listed="$(tar -tzf "$tarball" | grep -v '/$')"
diff <(LC_ALL=C sort <<<"$expected") <(LC_ALL=C sort <<<"$listed") ||
    fail "$tarball does not hold exactly the commit's files and libmad's source package"
echo "$tarball: the commit's $(git ls-tree -r --name-only HEAD | wc -l) files and ${libmad_files[*]}"

tar -xzf "$tarball" -C "$scratch"
for file in "${libmad_files[@]}"; do
    cmp "$scratch/$name/third_party/libmad/$file" "build/third_party/libmad/$file" ||
        fail "$file differs from the one the Windows builds used"
done
unpacked="$("$scratch/$name/scripts/fetch-libmad-source.sh" "$scratch/libmad-cache")"
diff -r --exclude=.pc --exclude=.talvero-unpacked "$unpacked" \
    "build/third_party/libmad/libmad-${libmad_version%-*}" ||
    fail "libmad unpacked from the archive differs from the source the Windows builds compiled"
[ ! -e "$scratch/libmad-cache/apt" ] || fail "the fetch script went to the network"
echo "check-source-archive: passed"
