#!/usr/bin/env bash
# Sets up what is missing, builds everything and runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh native fixtures windows i686 wine pipewire fuzz

jobs=$(nproc)

# Native build: the engine, playlist and dialog logic with their unit tests, the Linux program
# and the tests of its window (on Qt's offscreen platform) and sound.
cmake --preset native
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs" --label-exclude e2e

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer; the first error ends
# the run.
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs" --label-exclude e2e

# The tests that run the player thread on a real thread (label threads) under ThreadSanitizer.
cmake --preset tsan
cmake --build --preset tsan -j "$jobs" --target playback_tests stress_tests sdl_sound_tests
ctest --preset tsan -j "$jobs" -L threads

# The engine as 32-bit code: the unit tests that need no window and talvero-render, built for
# 32-bit x86 Linux and run under qemu-i386; its renders must equal the native build's. (The i686
# Windows program itself runs in an emulated machine: scripts/test-i686-guest.sh, by hand.)
scripts/test-i686-engine.sh

# Every fuzz target for a short while (scripts/fuzz.sh runs them for longer).
scripts/fuzz.sh all "${TALVERO_FUZZ_SMOKE_SECONDS:-30}"

# The Windows program, both flavours, then the x86_64 one under Wine.
scripts/build-windows.sh
scripts/windows-smoke-test.sh

# End-to-end: the x86_64 program under Wine and the Linux program natively, each driven through
# its windows, its sound recorded and compared sample by sample (tests/e2e/run-scenario.sh and
# tests/e2e/linux/run-scenario.sh; one scenario at a time). The reruns (only ever for a
# sound-path dropout) are totalled whether or not the run passed.
e2e_status=0
ctest --preset native --label-regex e2e || e2e_status=$?
tests/e2e/rerun-total.sh build/native
[ "$e2e_status" -eq 0 ] || exit "$e2e_status"

# The release files, made from the very programs the tests above ran, then checked: the zips'
# contents and programs (the x64 one through the smoke test once more), the source archive and
# the Debian package, unpacked and checked without installing it. That two clones package to the same bytes is checked
# by hand (scripts/check-reproducible.sh): it builds everything twice more.
scripts/package.sh --allow-dirty
tests/release/check-release.sh
