#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh made in dist/, without installing it: the
# machine's installed packages (a copy of talvero the user installed among them) are left as they
# were, and the check says so at its end. The package is unpacked into a scratch folder: it holds
# the program, desktop entry, icon, man page and copyright; its md5sums cover every file; it has
# no maintainer scripts and no configuration files, so installing it runs nothing and removing it
# takes every file away; its dependencies are met by this system; the unpacked `talvero
# --version` prints the version; the desktop entry passes desktop-file-validate, its AppStream
# metadata appstreamcli validate.
#
#   tests/release/check-deb.sh [DEB VERSION]    (default: the package of this checkout's version)
deb="${1:+$(realpath "$1")}" release_check_version="${2:-}"
source "$(dirname "$0")/common.sh"
if [ -z "$deb" ]; then
    deb="dist/talvero_${version}_$(dpkg --print-architecture).deb"
    if [ ! -f ui/qt/CMakeLists.txt ]; then
        echo "check-deb: SKIPPED: this checkout has no Linux program (ui/qt), so no package"
        exit 0
    fi
fi
[ -f "$deb" ] || fail "$deb is missing"

installed_talvero() { dpkg-query -W -f='${db:Status-Abbrev} ${Version}' talvero 2>/dev/null || true; }
installed_before="$(installed_talvero)"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
dpkg-deb -e "$deb" "$scratch/control"

[ "$(dpkg-deb -f "$deb" Package)" = talvero ] || fail "the package is not named talvero"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
control_files="$(ls -A "$scratch/control" | LC_ALL=C sort | tr '\n' ' ')"
[ "$control_files" = "control md5sums " ] ||
    fail "the package has maintainer scripts or configuration files: $control_files"

packaged_files="$(cd "$root" && find . -type f -printf '%P\n' | LC_ALL=C sort)"
echo "Packaged files:"$'\n'"$packaged_files"
for needed in usr/bin/talvero usr/share/applications/talvero.desktop \
    usr/share/man/man1/talvero.1.gz usr/share/doc/talvero/copyright; do
    grep -qx -- "$needed" <<<"$packaged_files" || fail "the package holds no /$needed"
done
grep -q '^usr/share/icons/' <<<"$packaged_files" || fail "the package holds no icon"
(cd "$root" && md5sum --check --quiet --strict "$scratch/control/md5sums") ||
    fail "a file does not match the package's md5sums"
diff <(awk '{ print $2 }' "$scratch/control/md5sums" | LC_ALL=C sort) <(echo "$packaged_files") ||
    fail "md5sums does not list exactly the packaged files"
metainfo="$(grep '^usr/share/metainfo/.*\.metainfo\.xml$' <<<"$packaged_files" || true)"
[ -n "$metainfo" ] || fail "the package holds no AppStream metadata"
appstreamcli validate --no-net "$root/$metainfo" || fail "appstreamcli validate refused /$metainfo"

depends="$(dpkg-deb -f "$deb" Depends)"
[ -n "$depends" ] || fail "the package names no dependencies"
dpkg-checkbuilddeps -d "$depends" -c "" /dev/null || fail "this system does not meet: $depends"

printed="$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/talvero" --version)" ||
    fail "the packaged talvero --version failed"
echo "talvero --version: $printed"
grep -qw -- "$version" <<<"$printed" || fail "talvero --version does not print $version"
entry="$root/usr/share/applications/talvero.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate"
grep -qx 'Exec=talvero.*' "$entry" || fail "the desktop entry does not start talvero"
icon="$(sed -n 's/^Icon=//p' "$entry")"
grep -q "^usr/share/icons/.*/$icon\.\(png\|svg\)$" <<<"$packaged_files" ||
    fail "the desktop entry's icon $icon is not in the package"

[ "$(installed_talvero)" = "$installed_before" ] ||
    fail "the installed talvero changed: '$installed_before' became '$(installed_talvero)'"
echo "check-deb: passed (the machine's packages untouched: talvero ${installed_before:-not known to dpkg})"
