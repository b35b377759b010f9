#!/usr/bin/env bash
# Unpacks Debian's libmad source package kept in third_party/libmad (the .dsc and the files it
# lists), with Debian's patches applied, for the builds that compile libmad themselves (the
# Windows programs, the fuzz targets). The patches mend out-of-bounds reads on hostile files, so
# the plain upstream tarball will not do. Needs no network: dpkg-source checks every file against
# the .dsc's checksums and applies the patches. scripts/fetch-libmad-source.sh renews the package.
#
# Usage: scripts/unpack-libmad-source.sh [cache folder]   (default: build/third_party/libmad)
#        scripts/unpack-libmad-source.sh --version        (prints the Debian package's version)
# Prints the unpacked source folder. Does nothing when this very package is already unpacked there.
set -euo pipefail
cd "$(dirname "$0")/.."

dscs=(third_party/libmad/libmad_*.dsc)
if [ ${#dscs[@]} -ne 1 ] || [ ! -f "${dscs[0]}" ]; then
    echo "unpack-libmad-source: third_party/libmad must hold exactly one libmad_*.dsc" >&2
    exit 1
fi
dsc="$(pwd)/${dscs[0]}"
version="$(sed -n 's/^Version: //p' "$dsc")"
if [ "${1:-}" = "--version" ]; then
    echo "$version"
    exit 0
fi

upstream_version="${version%-*}"
upstream_version="${upstream_version#*:}"
cache="${1:-build/third_party/libmad}"
mkdir -p "$cache"
cache="$(cd "$cache" && pwd)"
source_dir="$cache/libmad-$upstream_version"
# The marker holds the .dsc's checksum, so a renewed package is unpacked afresh.
marker="$source_dir/.talvero-unpacked"
dsc_sum="$(sha256sum <"$dsc" | cut -d' ' -f1)"

if [ -f "$marker" ] && [ "$(cat "$marker")" = "$dsc_sum" ]; then
    echo "$source_dir"
    exit 0
fi

rm -rf "$source_dir"
dpkg-source --require-strong-checksums -x "$dsc" "$source_dir" >&2
if [ ! -f "$source_dir/frame.c" ]; then
    echo "unpack-libmad-source: $source_dir was not unpacked" >&2
    exit 1
fi
echo "$dsc_sum" >"$marker"
echo "$source_dir"
