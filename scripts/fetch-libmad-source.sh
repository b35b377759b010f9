#!/usr/bin/env bash
# Renews Debian's libmad source package kept in third_party/libmad, which the builds unpack with
# scripts/unpack-libmad-source.sh (no build ever runs this script or needs the network). Run by
# hand when the package is to change, then build, test and commit the new files.
# The package comes from Debian's next release (the current release's patch file is no longer
# served); apt reads a private sources list and keeps its lists in a private folder, so the
# machine's own apt configuration is left alone.
#
# Usage: scripts/fetch-libmad-source.sh [VERSION]   (default: the version kept now)
# Needs dpkg-dev and debian-archive-keyring (apt-get install dpkg-dev debian-archive-keyring).
set -euo pipefail
cd "$(dirname "$0")/.."

version="${1:-$(scripts/unpack-libmad-source.sh --version)}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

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

apt_root="$work/apt"
mkdir -p "$apt_root/lists/partial" "$apt_root/cache/archives/partial" "$work/package"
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
(cd "$work/package" && apt-get "${apt_options[@]}" -q source --download-only "libmad=$version") >&2
if [ ! -f "$work/package/libmad_$version.dsc" ]; then
    echo "fetch-libmad-source: apt-get source gave no libmad_$version.dsc" >&2
    exit 1
fi
# The package replaces the one kept; the unpack checks it against its checksums.
rm -f third_party/libmad/*
mkdir -p third_party/libmad
cp "$work/package"/* third_party/libmad/
scripts/unpack-libmad-source.sh "$work/unpacked" >/dev/null
echo "fetch-libmad-source: third_party/libmad now holds:"
ls -l third_party/libmad
