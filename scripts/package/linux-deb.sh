#!/usr/bin/env bash
# Makes the Debian package of the Linux program `talvero`:
#   scripts/package/linux-deb.sh VERSION DIST_DIR      -> DIST_DIR/talvero_VERSION_ARCH.deb
# Builds the program (preset linux-release), installs it with cmake --install into a staging
# root (binary, desktop entry, icon, AppStream metadata), adds the man page, the copyright file
# and a changelog, computes the dependencies from the binary with dpkg-shlibdeps, builds the
# package with dpkg-deb and runs lintian on it: any error fails. When the checkout has no Linux
# program, it says so and makes nothing. SOURCE_DATE_EPOCH must be set.
set -Eeuo pipefail
trap 'echo "linux-deb: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/../.."
source scripts/lib/reproducible-archive.sh

version="$1" dist="$2"
if [ ! -f ui/qt/CMakeLists.txt ]; then
    echo "linux-deb: SKIPPED talvero_${version}_amd64.deb: this checkout has no Linux program (ui/qt)"
    exit 0
fi

scripts/setup.sh native package
# Always a fresh build: Qt's rcc writes SOURCE_DATE_EPOCH into the program's resources, and an
# incremental build would keep the time of whichever commit last ran it.
rm -rf build/linux-release
cmake --preset linux-release
cmake --build --preset linux-release -j "$(nproc)" --target talvero

arch="$(dpkg --print-architecture)"
stage="build/package/deb"
# dpkg-shlibdeps looks for the package's files where a Debian source tree keeps them.
root="$stage/debian/talvero"
doc="$root/usr/share/doc/talvero"
rm -rf "$stage"
mkdir -p "$root"
DESTDIR="$(realpath "$root")" cmake --install build/linux-release
[ -x "$root/usr/bin/talvero" ] || { echo "linux-deb: cmake --install made no usr/bin/talvero" >&2; exit 1; }
# Only the player goes into the package.
find "$root" -type f ! -path "$root/usr/bin/talvero" ! -path "$root/usr/share/applications/*" \
    ! -path "$root/usr/share/icons/*" ! -path "$root/usr/share/pixmaps/*" \
    ! -path "$root/usr/share/metainfo/*" -print -delete |
    sed 's/^/linux-deb: left out /'
find "$root" -type d -empty -delete

# Debian's usual strip: symbols out, the build id kept.
strip --strip-unneeded --remove-section=.comment "$root/usr/bin/talvero"

maintainer="$(cat packaging/debian/maintainer)"
# Copyright years: from the project's first commit to the packaged one. sed, unlike head, reads
# to the end, so git never writes into a closed pipe (which pipefail would count as a failure).
first_year="$(TZ=UTC git log --reverse --format=%cd --date=format:%Y | sed -n 1p)"
last_year="$(date -u -d "@$SOURCE_DATE_EPOCH" +%Y)"
years="$first_year"
if [ "$last_year" != "$first_year" ]; then years="$first_year-$last_year"; fi
mkdir -p "$root/usr/share/man/man1" "$doc" "$root/DEBIAN"
gzip -n -9 <packaging/linux/talvero.1 >"$root/usr/share/man/man1/talvero.1.gz"
sed -e "s|@VERSION@|$version|g" -e "s|@MAINTAINER@|$maintainer|g" -e "s|@YEARS@|$years|g" \
    packaging/debian/copyright >"$doc/copyright"
{
    echo "talvero ($version) unstable; urgency=medium"
    echo
    echo "  * Release $version."
    echo
    echo " -- $maintainer  $(LC_ALL=C date -u -R -d "@$SOURCE_DATE_EPOCH")"
} | gzip -n -9 >"$doc/changelog.gz"

# dpkg-shlibdeps reads the package's name from debian/control.
printf 'Source: talvero\n\nPackage: talvero\nArchitecture: any\n' >"$stage/debian/control"
depends="$(cd "$stage" && dpkg-shlibdeps -O debian/talvero/usr/bin/talvero | sed -n 's/^shlibs:Depends=//p')"
[ -n "$depends" ] || { echo "linux-deb: dpkg-shlibdeps found no dependencies" >&2; exit 1; }

normalize_tree "$root"
installed_size="$(du -sk --apparent-size --exclude=DEBIAN "$root" | cut -f1)"
sed -e "s|@VERSION@|$version|g" -e "s|@ARCH@|$arch|g" -e "s|@MAINTAINER@|$maintainer|g" \
    -e "s|@INSTALLED_SIZE@|$installed_size|g" -e "s|@DEPENDS@|$depends|g" \
    packaging/debian/control.in >"$root/DEBIAN/control"
(cd "$root" && find usr -type f | LC_ALL=C sort | xargs -d '\n' md5sum >DEBIAN/md5sums)
normalize_tree "$root"

deb="$dist/talvero_${version}_$arch.deb"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb"
# Errors fail the package; warnings are printed for whoever reads the log.
lintian --fail-on error --tag-display-limit 0 --display-info "$deb"
