#!/usr/bin/env bash
# tests/release/check-deb.sh checks a package without installing it: run on small packages made
# here, it calls nothing that installs or removes a package (apt-get, apt, sudo and dpkg are
# stand-ins that record such calls and refuse them), dpkg's view of talvero is the same after
# as before, and it still fails on the faults it is there to find.
source "$(dirname "$0")/common.sh"
command -v dpkg-deb >/dev/null || skip "dpkg-deb is not installed"
command -v desktop-file-validate >/dev/null || skip "desktop-file-validate is not installed"
command -v dpkg-checkbuilddeps >/dev/null || skip "dpkg-checkbuilddeps is not installed (dpkg-dev)"

version=9.8.7
# Makes package NAME.deb, the way the release does, changed by FAULT (none, postinst, version).
make_package() {
    local name=$1 fault=$2 root="$scratch/$1"
    mkdir -p "$root/DEBIAN" "$root/usr/bin" "$root/usr/share/applications" \
        "$root/usr/share/icons/hicolor/48x48/apps" "$root/usr/share/man/man1" \
        "$root/usr/share/doc/talvero" "$root/usr/share/metainfo"
    local printed=$version
    [ "$fault" != version ] || printed=0.0.1
    printf '#!/bin/sh\necho "talvero %s"\n' "$printed" >"$root/usr/bin/talvero"
    chmod 755 "$root/usr/bin/talvero"
    cp "$checkout/resources/talvero.desktop" "$root/usr/share/applications/"
    cp "$checkout/resources/talvero.png" "$root/usr/share/icons/hicolor/48x48/apps/"
    gzip -n -9 <"$checkout/packaging/linux/talvero.1" >"$root/usr/share/man/man1/talvero.1.gz"
    echo "a copyright file" >"$root/usr/share/doc/talvero/copyright"
    local id
    id="$(sed -n 's/^set(TALVERO_APPSTREAM_ID \([^ )]*\).*/\1/p' "$checkout/ui/qt/CMakeLists.txt")"
    sed -e "s/@PROJECT_VERSION@/$version/" -e "s/@TALVERO_APPSTREAM_ID@/$id/" \
        -e "s/@TALVERO_RELEASE_DATE@/2026-01-01/" "$checkout/packaging/linux/talvero.metainfo.xml.in" \
        >"$root/usr/share/metainfo/$id.metainfo.xml"
    printf '%s\n' "Package: talvero" "Version: $version" \
        "Architecture: $(dpkg --print-architecture)" "Maintainer: Test <test@example.org>" \
        "Depends: libc6" "Description: test package" " test package" >"$root/DEBIAN/control"
    (cd "$root" && find usr -type f | LC_ALL=C sort | xargs -d '\n' md5sum >DEBIAN/md5sums)
    if [ "$fault" = postinst ]; then
        printf '#!/bin/sh\nexit 0\n' >"$root/DEBIAN/postinst"
        chmod 755 "$root/DEBIAN/postinst"
    fi
    dpkg-deb --root-owner-group --build "$root" "$scratch/$name.deb" >/dev/null
}

# Stand-ins for everything that could install or remove a package.
record="$scratch/installs"
: >"$record"
real_dpkg="$(command -v dpkg)"
for tool in apt-get apt sudo; do
    stub "$scratch/bin" "$tool" "echo \"$tool \$*\" >>'$record'; exit 1"
done
stub "$scratch/bin" dpkg "case \" \$* \" in
    *' -i '* | *' --install '* | *' -r '* | *' --remove '* | *' -P '* | *' --purge '* | *' --unpack '* | *' --configure '*)
        echo \"dpkg \$*\" >>'$record'; exit 1 ;;
esac
exec '$real_dpkg' \"\$@\""

dpkg_view() { dpkg-query -W -f='${db:Status-Abbrev} ${Version}' talvero 2>/dev/null || true; }
before="$(dpkg_view)"

# package fault | must the check pass | what its failure names
cases=(
    "none|yes|"
    "postinst|no|maintainer scripts"
    "version|no|does not print $version"
)
for case in "${cases[@]}"; do
    IFS='|' read -r fault should_pass names <<<"$case"
    echo "== a package with fault: $fault"
    make_package "talvero-$fault" "$fault"
    status=0
    PATH="$scratch/bin:$PATH" "$checkout/tests/release/check-deb.sh" "$scratch/talvero-$fault.deb" \
        "$version" >"$scratch/out" 2>&1 || status=$?
    sed 's/^/  /' "$scratch/out"
    if [ "$should_pass" = yes ]; then
        [ "$status" -eq 0 ] || fail "the check failed a sound package"
    else
        [ "$status" -ne 0 ] || fail "the check passed a package with fault $fault"
        grep -q -- "$names" "$scratch/out" || fail "the failure does not say '$names'"
    fi
    [ ! -s "$record" ] || fail "the check tried to change the machine's packages:"$'\n'"$(cat "$record")"
done
[ "$(dpkg_view)" = "$before" ] || fail "dpkg's view of talvero changed: '$before' became '$(dpkg_view)'"
echo "passed: nothing installed or removed; talvero ${before:-not known to dpkg} before and after"
