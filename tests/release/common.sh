# Shared start of the release checks: strict mode, the checkout as the working folder, VERSION,
# and fail() naming the check. Sourced first by each check.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
source scripts/lib/release-version.sh

release_check_name="$(basename "$0" .sh)"
fail() {
    echo "$release_check_name: FAILED: $*" >&2
    exit 1
}

version="$(release_version)"
