#!/usr/bin/env bash
# Checks the release files scripts/package.sh made in dist/: SHA256SUMS covers every file and
# matches, then the Windows zips, the source archive and the Debian package, each by its own check.
set -euo pipefail
cd "$(dirname "$0")/../.."

listed="$(awk '{ sub(/^\*/, "", $2); print $2 }' dist/SHA256SUMS | LC_ALL=C sort)"
present="$(cd dist && ls -1 | grep -vx SHA256SUMS | LC_ALL=C sort)"
if [ "$listed" != "$present" ]; then
    echo "check-release: FAILED: SHA256SUMS lists"$'\n'"$listed"$'\n'"but dist/ holds"$'\n'"$present" >&2
    exit 1
fi
(cd dist && sha256sum --check --strict SHA256SUMS)

tests/release/check-windows-zips.sh
tests/release/check-source-archive.sh
tests/release/check-deb.sh
echo "check-release: passed"
