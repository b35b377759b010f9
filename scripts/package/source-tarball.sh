#!/usr/bin/env bash
# Makes the source archive of the packaged commit:
#   scripts/package/source-tarball.sh VERSION OUT.tar.gz
# It holds the commit's tree (git archive) in talvero-VERSION/ and, in third_party/libmad/,
# libmad's Debian source package exactly as fetched for the Windows builds (the .dsc and the
# files it lists), the complete source the GPL asks for with the statically linked programs.
# SOURCE_DATE_EPOCH must be set.
set -Eeuo pipefail
trap 'echo "source-tarball: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/../.."
source scripts/lib/reproducible-archive.sh

version="$1" tarball="$2"
tarball="$(realpath -m "$tarball")"
libmad_cache="build/third_party/libmad"
dsc="$libmad_cache/libmad_$(scripts/fetch-libmad-source.sh --version).dsc"
[ -f "$dsc" ] || { echo "source-tarball: $dsc is missing; run scripts/fetch-libmad-source.sh" >&2; exit 1; }

stage="build/package/source"
name="talvero-$version"
rm -rf "$stage"
mkdir -p "$stage"
git archive --format=tar --prefix="$name/" HEAD | tar -x -C "$stage"
mkdir -p "$stage/$name/third_party/libmad"
cp "$dsc" "$stage/$name/third_party/libmad/"
# The files the .dsc lists: the lines indented under its "Files:" field.
for file in $(awk '/^Files:/ { in_files = 1; next } /^[^ ]/ { in_files = 0 } in_files { print $3 }' "$dsc"); do
    cp "$libmad_cache/$file" "$stage/$name/third_party/libmad/"
done
make_tar_gz "$tarball" "$stage" "$name"
