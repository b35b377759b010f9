#!/usr/bin/env bash
# scripts/setup.sh installs what the named parts miss, as root or through sudo; without sudo it
# names the command to run as root and fails; and on a desktop with its own sound server (PipeWire's
# pulse server) it installs no pulseaudio package (which would enable a competing user service
# for every user) but unpacks the daemon for the tests. Runs a copy of setup.sh against stand-ins
# for dpkg-query, apt-get, apt-cache, dpkg-deb, id and sudo that record what would be run.
source "$(dirname "$0")/common.sh"

# The few real tools setup.sh uses, and nothing else from the system (no sudo in particular).
tools="$scratch/tools"
mkdir -p "$tools"
for tool in bash env grep sort tr awk mktemp rm mkdir cat dirname touch; do
    ln -s "$(command -v "$tool")" "$tools/$tool"
done

# name | uid | sudo | installed packages | parts | status | lines the record must hold | lines it must not
cases=(
    "all there|0|no|xvfb|display|0||apt-get"
    "root installs|0|no||display|0|apt-get install .* xvfb|sudo"
    "a user through sudo|1000|yes||display|0|sudo apt-get install .* xvfb|"
    "a user without sudo|1000|no||display|1|said: .*apt-get install -y --no-install-recommends xvfb|apt-get"
    "PipeWire desktop|0|no|wine64 xvfb pulseaudio-utils x11-utils xdotool imagemagick locales pipewire-pulse|wine|0|apt-get install .* libtestdep0|apt-get install .*pulseaudio( |$)"
    "no desktop sound server|0|no|wine64 xvfb pulseaudio-utils x11-utils xdotool imagemagick locales|wine|0|apt-get install .* pulseaudio|apt-get download"
)

for case in "${cases[@]}"; do
    IFS='|' read -r name uid sudo installed parts expected_status must must_not <<<"$case"
    echo "== $name"
    if [ "$name" = "no desktop sound server" ] && compgen -G '/run/user/*/pulse/native' >/dev/null; then
        echo "(not on this machine: a user's sound server is running)"
        continue
    fi
    dir="$scratch/$name"
    record="$dir/record"
    mkdir -p "$dir/tree/scripts"
    cp "$checkout/scripts/setup.sh" "$dir/tree/scripts/"
    : >"$record"
    stub "$dir/bin" dpkg-query "for p in $installed; do [ \"\$p\" = \"\${!#}\" ] && echo 'install ok installed' && exit 0; done; exit 1"
    stub "$dir/bin" id "echo $uid"
    stub "$dir/bin" apt-get "echo \"apt-get \$*\" >>'$record'; [ \"\$1\" != download ] || touch pulseaudio_1.0_amd64.deb"
    stub "$dir/bin" apt-cache "printf 'pulseaudio\n  Depends: libtestdep0\n  Depends: libasound2-plugins\n  Depends: adduser\n'"
    stub "$dir/bin" dpkg-deb "echo \"dpkg-deb \$*\" >>'$record'"
    if [ "$sudo" = yes ]; then stub "$dir/bin" sudo "printf 'sudo ' >>'$record'; exec \"\$@\""; fi
    status=0
    # shellcheck disable=SC2086 # the parts are words
    PATH="$dir/bin:$tools" "$dir/tree/scripts/setup.sh" $parts >"$dir/out" 2>&1 || status=$?
    sed 's/^/said: /' "$dir/out" >>"$record"
    sed 's/^/  /' "$record"
    [ "$status" = "$expected_status" ] || fail "$name: status $status, not $expected_status"
    [ -z "$must" ] || grep -qE -- "$must" "$record" || fail "$name: nothing like '$must'"
    if [ -n "$must_not" ] && grep -v '^said: ' "$record" | grep -qE -- "$must_not"; then
        fail "$name: '$must_not' was run"
    fi
done

# The desktop case unpacked the daemon where the tests look for it.
grep -q "dpkg-deb -x .*pulseaudio_1.0_amd64.deb $scratch/PipeWire desktop/tree/build/tools/pulseaudio" \
    "$scratch/PipeWire desktop/record" || fail "the daemon was not unpacked into build/tools/pulseaudio"
echo "passed"
