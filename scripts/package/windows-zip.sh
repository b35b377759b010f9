#!/usr/bin/env bash
# Makes the zip of one Windows flavour from the program its build made:
#   scripts/package/windows-zip.sh FLAVOUR VERSION OUT.zip     (FLAVOUR: x86_64 or i686)
# The zip holds one folder with "TALVERO Media Player.exe", README.txt and LICENSE.txt, the texts
# with Windows line ends. SOURCE_DATE_EPOCH must be set.
set -Eeuo pipefail
trap 'echo "windows-zip: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/../.."
source scripts/lib/reproducible-archive.sh

flavour="$1" version="$2" zip_file="$3"
case "$flavour" in
    x86_64) label=x64 ;;
    i686) label=x86 ;;
    *) echo "windows-zip: unknown flavour '$flavour'" >&2; exit 2 ;;
esac
program="build/mingw-$flavour/bin/TALVERO Media Player.exe"
[ -f "$program" ] || { echo "windows-zip: $program is missing" >&2; exit 1; }
libmad_version="$(scripts/unpack-libmad-source.sh --version)"

stage="build/package/windows-$label"
folder="$stage/talvero-$version-windows-$label"
rm -rf "$stage"
mkdir -p "$folder"
cp "$program" "$folder/"
sed -e "s/@VERSION@/$version/g" -e "s/@FLAVOUR@/$label/g" -e "s/@LIBMAD_VERSION@/$libmad_version/g" \
    -e 's/$/\r/' packaging/windows/README.txt >"$folder/README.txt"
sed -e 's/$/\r/' LICENSE >"$folder/LICENSE.txt"
make_zip "$zip_file" "$stage"
