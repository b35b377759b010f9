#!/usr/bin/env bash
# Sets up what is missing, builds everything and runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh native fixtures windows wine

jobs=$(nproc)

# Native build: the engine, playlist and dialog logic with their unit tests.
cmake --preset native
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs"

# The Windows program, both flavours, then the x86_64 one under Wine.
scripts/build-windows.sh
scripts/windows-smoke-test.sh
