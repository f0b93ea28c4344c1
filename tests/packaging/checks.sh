# Sourced by the packaging checks: app_id (with id_prefix set by the caller), fail, which
# counts a failed check and goes on, and finish, which ends the script with the verdict.
app_id() { echo "$id_prefix.$1" | tr '[:upper:]' '[:lower:]'; }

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
