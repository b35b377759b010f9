#!/usr/bin/env bash
# The Linux program as the system sees it: its command line without a display, and what
# `cmake --install` puts where a desktop and a software centre find it.
#
#   program_outside_test.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: program_outside_test.sh BUILD_DIR}
talvero="$build/bin/talvero"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# Runs the program with the arguments after it, without a display; sets $status, $out, $err.
run() {
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$talvero" "$@" \
        >"$scratch/out" 2>"$scratch/err" || status=$?
    out=$(cat "$scratch/out")
    err=$(cat "$scratch/err")
}

run --version
[ "$status" = 0 ] || fail "--version: status $status"
[[ "$out" =~ ^"talvero (TALVERO Media Player) "[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed '$out'"

run --help
[ "$status" = 0 ] || fail "--help: status $status"
[[ "$out" == "Usage: talvero [--help | --version]"* ]] || fail "--help printed '$out'"
[ -z "$err" ] || fail "--help wrote to standard error: $err"

# Anything else: one line on standard error, nothing on standard output, status 2.
for args in "--bogus" "song.mp3" "--help --version" "--version extra" "-h"; do
    # shellcheck disable=SC2086
    run $args
    [ "$status" = 2 ] || fail "'$args': status $status, expected 2"
    [ -z "$out" ] || fail "'$args' printed '$out'"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] && [ -n "$err" ] || fail "'$args': standard error '$err' is not one line"
done

# With no session bus the program runs as ever, and says nothing about the bus (unless asked
# with TALVERO_DEBUG, which the end-to-end scenario of the player controls checks).
mkdir -m 700 "$scratch/runtime"
env -u DBUS_SESSION_BUS_ADDRESS -u TALVERO_DEBUG XDG_RUNTIME_DIR="$scratch/runtime" \
    XDG_CONFIG_HOME="$scratch/config" QT_QPA_PLATFORM=offscreen "$talvero" 2>"$scratch/nobus.err" &
program=$!
sleep 2
if kill -0 "$program" 2>/dev/null; then
    kill "$program"
    wait "$program" 2>/dev/null || true
else
    fail "without a session bus the program ended at once: $(cat "$scratch/nobus.err")"
fi
! grep -iE 'bus|mpris' "$scratch/nobus.err" || fail "without a session bus the program spoke of it"

# The install: the program, its desktop entry (valid, in the menu's audio categories) and icon.
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
[ -x "$scratch/prefix/bin/talvero" ] || fail "bin/talvero was not installed"
desktop="$scratch/prefix/share/applications/talvero.desktop"
[ -f "$desktop" ] || fail "the desktop entry was not installed"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate refused the entry"
else
    fail "desktop-file-validate is missing (Debian: desktop-file-utils)"
fi
grep -qx "Categories=AudioVideo;Audio;Player;" "$desktop" || fail "the entry's categories"
grep -qx "Exec=talvero" "$desktop" || fail "the entry's command"
icon="$scratch/prefix/share/icons/hicolor/48x48/apps/talvero.png"
[ "$(file -b "$icon" 2>/dev/null | cut -d, -f1,2)" = "PNG image data, 48 x 48" ] || fail "the icon is not a 48 x 48 PNG"

# The AppStream metadata: valid without an error or a warning, for the installed desktop entry,
# with this version's release.
metainfo=("$scratch"/prefix/share/metainfo/*.metainfo.xml)
if [ "${#metainfo[@]}" != 1 ] || [ ! -f "${metainfo[0]}" ]; then
    fail "not one metainfo file in share/metainfo: ${metainfo[*]}"
elif ! command -v appstreamcli >/dev/null; then
    fail "appstreamcli is missing (Debian: appstream)"
else
    metainfo=${metainfo[0]}
    validation=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli refused the metainfo: $validation"
    ! grep -qE '^ *[EW]: ' <<<"$validation" || fail "appstreamcli found errors or warnings: $validation"
    id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo")
    [ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "the metainfo file is not named after its id $id"
    grep -q '<launchable type="desktop-id">talvero.desktop</launchable>' "$metainfo" ||
        fail "the metainfo does not name the desktop entry"
    run --version
    release=$(sed -n 's|.*<release version="\([^"]*\)".*|\1|p' "$metainfo")
    [ "$out" = "talvero (TALVERO Media Player) $release" ] || fail "the release $release is not the program's version: $out"
fi

# The release date comes from SOURCE_DATE_EPOCH (a day in UTC) or else the checkout's last
# commit, never from the clock, so that a commit always gives the same metadata. The commit is
# one of a scratch repository's, made on a known day.
source_dir=$(cd "$(dirname "$0")/../../.." && pwd)
printf 'include(%s/cmake/release_date.cmake)\ntalvero_release_date(date)\nmessage(STATUS "${date}")\n' \
    "$source_dir" >"$scratch/release_date.cmake"
git init -q "$scratch/checkout"
GIT_COMMITTER_DATE="2001-02-03T23:30:00-05:00" git -C "$scratch/checkout" -c user.name=test \
    -c user.email=test@localhost commit -q --allow-empty -m "a day's commit"
# The date of the scratch checkout, with the environment changes given (env's arguments).
release_date() {
    env "$@" cmake -DPROJECT_SOURCE_DIR="$scratch/checkout" -P "$scratch/release_date.cmake" | sed 's/^-- //'
}
for case in "SOURCE_DATE_EPOCH=86399 1970-01-01" "-u SOURCE_DATE_EPOCH 2001-02-04" \
    "-u SOURCE_DATE_EPOCH TZ=EST5 2001-02-04"; do
    # shellcheck disable=SC2086
    date=$(release_date ${case% *})
    [ "$date" = "${case##* }" ] || fail "release date with '${case% *}': $date, expected ${case##* }"
done

[ "$failures" = 0 ] || exit 1
echo "command line, install and metadata as expected"
