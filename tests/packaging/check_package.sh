#!/usr/bin/env bash
# Builds the Debian package with cpack from an already built tree, unpacks it into a temporary
# folder and checks that it holds each program with its desktop entry and icon and nothing
# else, that desktop-file-validate accepts the entries, and that it depends on the Debian
# runtime packages of Qt 6 Widgets, PROJ and proj-data (and the C/C++ runtimes) only.
# Usage: check_package.sh CPACK CPACK_CONFIG DPKG_DEB DESKTOP_FILE_VALIDATE "prog1;prog2;..."
set -euo pipefail
cpack=$1 config=$2 dpkg_deb=$3 validate=$4
IFS=';' read -r -a programs <<<"$5"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if ! "$cpack" --config "$config" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack could not build the package" >&2
    exit 1
fi
debs=("$work"/out/*.deb)
if [ "${#debs[@]}" -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAIL: expected one .deb from cpack, found: ${debs[*]}" >&2
    exit 1
fi
deb=${debs[0]}
echo "package: $(basename "$deb")"
"$dpkg_deb" -x "$deb" "$work/root"

# Exactly the programs, entries and icons; no libraries, headers or test files.
expected_files="$(for p in "${programs[@]}"; do
    echo "usr/bin/$p"
    echo "usr/share/applications/$p.desktop"
    echo "usr/share/icons/hicolor/scalable/apps/$p.svg"
done | sort)"
actual_files="$(cd "$work/root" && find . ! -type d | sed 's|^\./||' | sort)"
if [ "$actual_files" != "$expected_files" ]; then
    fail "package files differ from the expected ones:"
    diff <(echo "$expected_files") <(echo "$actual_files") >&2 || true
fi

for p in "${programs[@]}"; do
    program="$work/root/usr/bin/$p"
    entry="$work/root/usr/share/applications/$p.desktop"
    icon="$work/root/usr/share/icons/hicolor/scalable/apps/$p.svg"
    if [ ! -x "$program" ] || [ "$(head -c 4 "$program" | od -An -c | tr -d ' ')" != '177ELF' ]; then
        fail "$p is not an executable ELF file in usr/bin"
    fi
    if [ -f "$entry" ]; then
        # Errors fail validation; warnings are treated as failures too, hints are not.
        if ! report="$("$validate" "$entry" 2>&1)" || grep -q 'warning:' <<<"$report"; then
            fail "desktop-file-validate rejects $p.desktop: $report"
        fi
        grep -qx "Exec=$p" "$entry" || fail "$p.desktop does not start $p"
        grep -qx "Icon=$p" "$entry" || fail "$p.desktop does not name the icon $p"
    fi
    if [ -f "$icon" ] && ! grep -q '<svg[ >]' "$icon"; then
        fail "$p.svg is not an SVG image"
    fi
done

# Depends: package names without versions; PROJ's package carries its soname (libproj25).
depends="$("$dpkg_deb" -f "$deb" Depends)"
echo "Depends: $depends"
if grep -q '|' <<<"$depends"; then
    fail "Depends holds alternatives: $depends"
fi
actual_names="$(tr ',' '\n' <<<"$depends" | sed -E 's/\(.*\)//; s/^ +//; s/ +$//' |
    sed -E 's/^libproj[0-9]+$/libproj/' | sort)"
expected_names="$(printf '%s\n' libc6 libgcc-s1 libproj libqt6core6 libqt6gui6 libqt6widgets6 \
    libstdc++6 proj-data | sort)"
if [ "$actual_names" != "$expected_names" ]; then
    fail "Depends is not the expected set of Debian runtime packages:"
    diff <(echo "$expected_names") <(echo "$actual_names") >&2 || true
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package holds ${#programs[@]} programs with entries and icons"
