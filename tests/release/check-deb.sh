#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh made in dist/ on this system: apt-get installs
# it with its dependencies, the installed `talvero --version` prints the version, the desktop
# entry passes desktop-file-validate, its AppStream metadata appstreamcli validate, and apt-get
# remove and purge take every file away again.
# Installs and removes the package system-wide (as root, or through sudo).
source "$(dirname "$0")/common.sh"
deb="dist/talvero_${version}_$(dpkg --print-architecture).deb"
if [ ! -f ui/qt/CMakeLists.txt ]; then
    echo "check-deb: SKIPPED: this checkout has no Linux program (ui/qt), so no package"
    exit 0
fi
[ -f "$deb" ] || fail "$deb is missing"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
apt_get() {
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -q "$@"
}

apt_get install "./$deb"
installed_files="$(dpkg-query -L talvero | while read -r path; do [ -f "$path" ] && echo "$path"; done)"
echo "Installed files:"$'\n'"$installed_files"
for needed in /usr/bin/talvero /usr/share/applications/talvero.desktop \
    /usr/share/man/man1/talvero.1.gz /usr/share/doc/talvero/copyright; do
    grep -qx -- "$needed" <<<"$installed_files" || fail "the package did not install $needed"
done
grep -q '^/usr/share/icons/' <<<"$installed_files" || fail "the package installed no icon"
metainfo="$(grep '^/usr/share/metainfo/.*\.metainfo\.xml$' <<<"$installed_files" || true)"
[ -n "$metainfo" ] || fail "the package installed no AppStream metadata"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate refused $metainfo"

printed="$(talvero --version)"
echo "talvero --version: $printed"
grep -qw -- "$version" <<<"$printed" || fail "talvero --version does not print $version"
desktop-file-validate /usr/share/applications/talvero.desktop || fail "desktop-file-validate"

# The package has no configuration files, so remove alone must take every file away.
apt_get remove talvero
while read -r path; do
    [ ! -e "$path" ] || fail "$path is still there after apt-get remove"
done <<<"$installed_files"
dpkg_status() { dpkg-query -W -f='${db:Status-Status}' talvero 2>/dev/null || true; }
# Only a package that left configuration behind is still known to dpkg, and purge takes that.
if [ "$(dpkg_status)" = "config-files" ]; then apt_get purge talvero; fi
status="$(dpkg_status)"
[ -z "$status" ] || [ "$status" = "not-installed" ] || fail "talvero is still known to dpkg: $status"
echo "check-deb: passed"
