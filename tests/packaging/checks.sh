# shellcheck shell=bash
# Sourced by the packaging checks: app_id (with id_prefix set by the caller), and fail and
# finish (scripts/lib/checks.sh): a failed check is counted and the script goes on.
app_id() { echo "$id_prefix.$1" | tr '[:upper:]' '[:lower:]'; }

# shellcheck source=scripts/lib/checks.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/checks.sh"
