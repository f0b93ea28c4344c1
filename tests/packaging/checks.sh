# Sourced by the packaging checks: app_id (with `programs` and the build's `app_ids`, in the
# same order, set by the caller), fail, which counts a failed check and goes on, and finish,
# which ends the script with the verdict.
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

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# finish <what passed>
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "$1"
}
