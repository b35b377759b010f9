# Shared start of the release checks: strict mode, the checkout as the working folder, VERSION
# (release_check_version when the check set it), and fail() naming the check. Sourced first by
# each check.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
source scripts/lib/release-version.sh

release_check_name="$(basename "$0" .sh)"
fail() {
    echo "$release_check_name: FAILED: $*" >&2
    exit 1
}

# A check that is handed its version (a package made elsewhere) needs no build.
version="${release_check_version:-$(release_version)}"
