# shellcheck shell=bash
# Sourced by the packaging checks: app_id (with `programs` and the build's `app_ids`, in the
# same order, set by the caller), and fail and finish (scripts/lib/checks.sh): a failed check
# is counted and the script goes on.
app_id() {
    local i
    for i in "${!programs[@]}"; do
        if [ "${programs[$i]}" = "$1" ]; then
            echo "${app_ids[$i]}"
            return 0
        fi
    done
    echo "no app id for $1" >&2
    return 1
}

# shellcheck source=scripts/lib/checks.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/checks.sh"
