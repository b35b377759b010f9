#!/usr/bin/env bash
# Packages one commit twice, in two fresh clones at different paths, and compares the two
# SHA256SUMS: the release files must come out byte for byte the same. Run by hand; it builds the
# Windows programs and the Linux package twice (some minutes).
#
#   scripts/check-reproducible.sh [COMMIT]     (default: HEAD)
# Keeps both clones under a temporary folder when they differ, for diffoscope or cmp.
set -euo pipefail
cd "$(dirname "$0")/.."

commit="$(git rev-parse "${1:-HEAD}")"
scratch="$(mktemp -d)"
# Paths of different lengths, so a path that leaks into a file changes its size as well.
clones=("$scratch/a/x" "$scratch/bb/a-longer-path/y")
for clone in "${clones[@]}"; do
    mkdir -p "$(dirname "$clone")"
    git clone -q --no-checkout "$(pwd)" "$clone"
    git -C "$clone" checkout -q --detach "$commit"
    echo "== Packaging $commit in $clone"
    (cd "$clone" && scripts/package.sh) >"$clone.log" 2>&1 ||
        { echo "check-reproducible: packaging failed; see $clone.log" >&2; exit 1; }
    cat "$clone/dist/SHA256SUMS"
done

if cmp -s "${clones[0]}/dist/SHA256SUMS" "${clones[1]}/dist/SHA256SUMS"; then
    echo "check-reproducible: the same bytes from both clones"
    rm -rf "$scratch"
else
    diff "${clones[0]}/dist/SHA256SUMS" "${clones[1]}/dist/SHA256SUMS" || true
    echo "check-reproducible: FAILED: the clones differ; both are kept in $scratch" >&2
    exit 1
fi
