#!/usr/bin/env bash
# Makes the source archive of the packaged commit:
#   scripts/package/source-tarball.sh VERSION OUT.tar.gz
# It holds the commit's tree (git archive) in talvero-VERSION/, libmad's Debian source package in
# third_party/libmad among it (the .dsc and the files it lists, the very files the Windows builds
# were made from): the complete source the GPL asks for with the statically linked programs.
# SOURCE_DATE_EPOCH must be set.
set -Eeuo pipefail
trap 'echo "source-tarball: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/../.."
source scripts/lib/reproducible-archive.sh

version="$1" tarball="$2"
tarball="$(realpath -m "$tarball")"
if ! git ls-files --error-unmatch 'third_party/libmad/*.dsc' >/dev/null 2>&1; then
    echo "source-tarball: the commit holds no libmad source package in third_party/libmad" >&2
    exit 1
fi

stage="build/package/source"
name="talvero-$version"
rm -rf "$stage"
mkdir -p "$stage"
git archive --format=tar --prefix="$name/" HEAD | tar -x -C "$stage"
make_tar_gz "$tarball" "$stage" "$name"
