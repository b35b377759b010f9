#!/usr/bin/env bash
# Sets up what is missing, builds the player and runs it.
# Until the Windows program is built here, this plays a file through the player's engine with
# talvero-render: `scripts/run.sh [INPUT.mp3 [OUTPUT.wav]]` (default: a test tune).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh native
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc)" --target talvero-render

input=${1:-tests/fixtures/cbr44_stereo.mp3}
output=${2:-build/rendered.wav}
build/native/bin/talvero-render "$input" "$output"
echo "Played $input through the player's engine; what a listener hears is in $output."
