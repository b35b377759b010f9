#!/usr/bin/env bash
# Sets up what is missing, builds everything and runs every test. Exits non-zero on any failure.
#   1. the native build and all its tests;
#   2. the same tests under AddressSanitizer and UndefinedBehaviorSanitizer (the first error
#      ends the run);
#   3. the tests that run the player thread on a real thread (label threads) under
#      ThreadSanitizer;
#   4. every fuzz target for a short while (scripts/fuzz.sh runs them longer).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh native fixtures fuzz

jobs=$(nproc)
cmake --preset native
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs"

cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

cmake --preset tsan
cmake --build --preset tsan -j "$jobs" --target playback_tests stress_tests
ctest --preset tsan -j "$jobs" -L threads

scripts/fuzz.sh all "${TALVERO_FUZZ_SMOKE_SECONDS:-30}"
