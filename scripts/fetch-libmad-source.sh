#!/usr/bin/env bash
# Fetches Debian's libmad source package, with Debian's patches applied, for the Windows builds.
# The patches mend out-of-bounds reads on hostile files, so the plain upstream tarball will not do.
# The package comes from Debian's next release (the current release's patch file is no longer
# served); apt reads a private sources list and keeps its lists in a private folder, so the
# machine's own apt configuration is left alone.
#
# A release's source archive carries the same package files in third_party/libmad; when they are
# there, they are unpacked instead, with no network.
#
# Usage: scripts/fetch-libmad-source.sh [cache folder]   (default: build/third_party/libmad)
#        scripts/fetch-libmad-source.sh --version        (prints the Debian package's version)
# Prints the unpacked source folder. Does nothing when it is already unpacked.
set -euo pipefail
cd "$(dirname "$0")/.."

version="0.15.1b-11"
if [ "${1:-}" = "--version" ]; then
    echo "$version"
    exit 0
fi
upstream_version="${version%-*}"
bundled_dsc="$(pwd)/third_party/libmad/libmad_$version.dsc"
cache="${1:-build/third_party/libmad}"
mkdir -p "$cache"
cache="$(cd "$cache" && pwd)"
source_dir="$cache/libmad-$upstream_version"

if [ -f "$source_dir/.talvero-unpacked" ]; then
    echo "$source_dir"
    exit 0
fi

if [ -f "$bundled_dsc" ]; then
    rm -rf "$source_dir"
    # dpkg-source checks the files against the checksums in the .dsc.
    dpkg-source -x "$bundled_dsc" "$source_dir" >&2
    touch "$source_dir/.talvero-unpacked"
    echo "$source_dir"
    exit 0
fi

# The archive's address is whatever this machine's apt already uses for Debian: the URIs line of
# the stanza signed with Debian's archive keyring (or served from a .../debian path) that is not
# the security archive. Other vendors' stanzas in the same folder are passed over.
find_debian_uri() {
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk '
            BEGIN { RS = ""; FS = "\n" }
            {
                uri = ""; suites = ""; signed = ""
                for (i = 1; i <= NF; i++) {
                    if ($i ~ /^URIs:/) {
                        sub(/^URIs:[ \t]*/, "", $i)
                        split($i, u, /[ \t]+/)
                        uri = u[1]
                    }
                    if ($i ~ /^Suites:/) { suites = $i }
                    if ($i ~ /^Signed-By:/) { signed = $i }
                }
                debian = signed ~ /debian-archive/ || uri ~ /\/debian\/?$/
                if (uri != "" && debian && suites !~ /-security/ && uri !~ /security/) {
                    print uri
                    exit
                }
            }' "$file"
    done | head -n 1
}
uri="$(find_debian_uri)"
if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    # The older one-line format: "deb URI suite components".
    uri="$(awk '$1 == "deb" && $2 !~ /security/ { print ($2 ~ /^\[/ ? $3 : $2); exit }' \
        /etc/apt/sources.list)"
fi
if [ -z "$uri" ]; then
    echo "fetch-libmad-source: no Debian archive found in the apt configuration" >&2
    exit 1
fi

apt_root="$cache/apt"
mkdir -p "$apt_root/lists/partial" "$apt_root/cache/archives/partial"
cat > "$apt_root/sources.list" <<SOURCES
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri trixie main
SOURCES

apt_options=(
    -o "Dir::Etc::SourceList=$apt_root/sources.list"
    -o "Dir::Etc::SourceParts=/dev/null"
    -o "Dir::State::Lists=$apt_root/lists"
    -o "Dir::Cache=$apt_root/cache"
    -o "APT::Sandbox::User=root"
)

apt-get "${apt_options[@]}" -q update >&2
rm -rf "$source_dir"
(cd "$cache" && apt-get "${apt_options[@]}" -q source "libmad=$version") >&2
if [ ! -f "$source_dir/frame.c" ]; then
    echo "fetch-libmad-source: $source_dir was not unpacked" >&2
    exit 1
fi
touch "$source_dir/.talvero-unpacked"
echo "$source_dir"
