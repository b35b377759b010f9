# Shared start of the script tests: strict mode, the checkout's root, a scratch folder removed at
# exit, fail() and skip() (status 77, which CTest reports as skipped).
set -euo pipefail
checkout="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
script_test_name="$(basename "$0" .sh)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "$script_test_name: FAILED: $*" >&2
    exit 1
}

skip() {
    echo "$script_test_name: skipped: $*"
    exit 77
}

# Writes an executable stub NAME into folder DIR running the shell code BODY.
stub() {
    local dir=$1 name=$2 body=$3
    mkdir -p "$dir"
    printf '#!/usr/bin/env bash\n%s\n' "$body" >"$dir/$name"
    chmod +x "$dir/$name"
}
