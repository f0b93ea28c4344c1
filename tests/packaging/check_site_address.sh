#!/usr/bin/env bash
# Configures a fresh build folder with one site_address, then again with another, and checks that
# the AppStream screenshot addresses, the package's maintainer and its copyright contact follow
# the second; then that an address given for the screenshots is kept.
# Usage: check_site_address.sh CMAKE SOURCE_DIR "id1;id2;..." "prog1;prog2;..."
set -euo pipefail
cmake=$1 source=$2
IFS=';' read -r -a app_ids <<<"$3"
IFS=';' read -r -a programs <<<"$4"
# shellcheck source=tests/packaging/checks.sh
. "$(dirname "$0")/checks.sh"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
configure() {
    if ! "$cmake" -S "$source" -B "$work/build" -G Ninja -DSUITE_BUILD_TESTS=OFF "$@" \
            >"$work/configure.log" 2>&1; then
        cat "$work/configure.log" >&2
        echo "FAIL: configuration with $* failed" >&2
        exit 1
    fi
}
# expect <file> <text it holds> <text it must not hold>
expect() {
    grep -qF -- "$2" "$1" || fail "$(basename "$1") lacks $2"
    if grep -qF -- "$3" "$1"; then
        fail "$(basename "$1") still holds $3"
    fi
}

configure -Dsite_address=first.example.org
configure -Dsite_address=second.example.org
for program in "${programs[@]}"; do
    expect "$work/build/packaging/$(app_id "$program").metainfo.xml" \
        "https://second.example.org/images/" first.example.org
done
expect "$work/build/CPackConfig.cmake" "<maintainers@second.example.org>" first.example.org
expect "$work/build/packaging/copyright" "<maintainers@second.example.org>" first.example.org

configure -DSUITE_SCREENSHOT_BASE_URL=https://pictures.example.net/sheets
expect "$work/build/packaging/$(app_id "${programs[0]}").metainfo.xml" \
    "https://pictures.example.net/sheets/" "https://second.example.org/images/"
finish "the screenshot address and the maintainer follow site_address on every configuration"
