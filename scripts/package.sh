#!/usr/bin/env bash
# Makes the release files of the checked-out commit in dist/:
#   talvero-VERSION-windows-x86.zip, talvero-VERSION-windows-x64.zip   the Windows programs
#   talvero-VERSION-source.tar.gz     the commit's source with libmad's Debian source package
#   talvero_VERSION_amd64.deb         the Linux program (skipped, with a message, when this
#                                     checkout has none)
#   SHA256SUMS
# VERSION is CMake's project version. The zips take the programs the Windows builds made in
# build/mingw-*/bin, the very files the tests ran; scripts/build-windows.sh is run first, which
# builds them when missing or out of date and leaves them alone otherwise. Every file time comes
# from the commit (SOURCE_DATE_EPOCH), so the same commit gives the same bytes in any clone.
#
#   scripts/package.sh                 # refuses a checkout with uncommitted changes
#   scripts/package.sh --allow-dirty   # packages anyway (the test command's check of the packaging)
set -Eeuo pipefail
trap 'echo "package: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."

allow_dirty=0
case "${1:-}" in
    "") ;;
    --allow-dirty) allow_dirty=1 ;;
    *) echo "usage: $0 [--allow-dirty]" >&2; exit 2 ;;
esac
# The source archive is the commit; programs built from other files would not match it.
if [ "$allow_dirty" -eq 0 ] && [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "package: the checkout has uncommitted changes; commit them (or pass --allow-dirty)" >&2
    exit 1
fi

scripts/setup.sh package
SOURCE_DATE_EPOCH="$(git log -1 --format=%ct HEAD)"
export SOURCE_DATE_EPOCH

scripts/build-windows.sh
source scripts/lib/release-version.sh
version="$(release_version)"

rm -rf dist
mkdir -p dist
scripts/package/windows-zip.sh i686 "$version" "dist/talvero-$version-windows-x86.zip"
scripts/package/windows-zip.sh x86_64 "$version" "dist/talvero-$version-windows-x64.zip"
scripts/package/source-tarball.sh "$version" "dist/talvero-$version-source.tar.gz"
scripts/package/linux-deb.sh "$version" dist

(cd dist && sha256sum -- * >SHA256SUMS)
echo "package: made in dist/ from commit $(git rev-parse --short HEAD):"
(cd dist && ls -l --time-style=+ -- *)
