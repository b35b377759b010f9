#!/usr/bin/env bash
# Sets up what is missing, builds the player and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh native
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc)"
echo "Built the playback engine and its unit tests (build/native)."
echo "The render tool and the Windows program are not built yet."
