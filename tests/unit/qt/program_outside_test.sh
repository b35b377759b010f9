#!/usr/bin/env bash
# The Linux program as the system sees it: its command line without a display, and what
# `cmake --install` puts where a desktop finds it.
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

[ "$failures" = 0 ] || exit 1
echo "command line and install as expected"
