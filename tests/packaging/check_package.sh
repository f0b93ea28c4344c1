#!/usr/bin/env bash
# Builds the Debian package with cpack from an already built tree, unpacks it into a temporary
# folder and checks that it holds each program with its desktop entry, icons, AppStream
# metadata and manual page, the copyright file and the changelog, and nothing else; that
# desktop-file-validate accepts the entries and appstreamcli the metadata; that it depends on
# the Debian runtime packages of Qt 6 Widgets, PROJ and proj-data (and the C/C++ runtimes)
# only and recommends xdg-utils; and that lintian reports no error and no warning.
# Usage: check_package.sh CPACK CPACK_CONFIG DPKG_DEB DESKTOP_FILE_VALIDATE APPSTREAMCLI LINTIAN
#                         "id1;id2;..." "prog1;prog2;..."
# An empty LINTIAN skips the lintian check (lintian not installed).
set -euo pipefail
cpack=$1 config=$2 dpkg_deb=$3 validate=$4 appstreamcli=$5 lintian=$6
IFS=';' read -r -a app_ids <<<"$7"
IFS=';' read -r -a programs <<<"$8"
# shellcheck source=tests/packaging/checks.sh
. "$(dirname "$0")/checks.sh"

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

# Exactly the programs with their entries, icons, metadata and manual pages, and the package's
# documents; no libraries, headers or test files.
expected_files="$(for p in "${programs[@]}"; do
    echo "usr/bin/$p"
    echo "usr/share/applications/$(app_id "$p").desktop"
    echo "usr/share/icons/hicolor/scalable/apps/$(app_id "$p").svg"
    for size in 16 24 32 48 64 128 256; do
        echo "usr/share/icons/hicolor/${size}x$size/apps/$(app_id "$p").png"
    done
    echo "usr/share/metainfo/$(app_id "$p").metainfo.xml"
    echo "usr/share/man/man1/$p.1.gz"
done
echo usr/share/doc/sheet-tools/copyright
echo usr/share/doc/sheet-tools/changelog.gz
)"
expected_files="$(sort <<<"$expected_files")"
actual_files="$(cd "$work/root" && find . ! -type d | sed 's|^\./||' | sort)"
if [ "$actual_files" != "$expected_files" ]; then
    fail "package files differ from the expected ones:"
    diff <(echo "$expected_files") <(echo "$actual_files") >&2 || true
fi

for p in "${programs[@]}"; do
    program="$work/root/usr/bin/$p"
    id="$(app_id "$p")"
    entry="$work/root/usr/share/applications/$id.desktop"
    metainfo="$work/root/usr/share/metainfo/$id.metainfo.xml"
    icon="$work/root/usr/share/icons/hicolor/scalable/apps/$id.svg"
    if [ ! -x "$program" ] || [ "$(head -c 4 "$program" | od -An -c | tr -d ' ')" != '177ELF' ]; then
        fail "$p is not an executable ELF file in usr/bin"
    fi
    if [ -f "$entry" ]; then
        # Errors fail validation; warnings are treated as failures too, hints are not.
        if ! report="$("$validate" "$entry" 2>&1)" || grep -q 'warning:' <<<"$report"; then
            fail "desktop-file-validate rejects $id.desktop: $report"
        fi
        grep -qx "Exec=$p" "$entry" || fail "$id.desktop does not start $p"
        grep -qx "Icon=$id" "$entry" || fail "$id.desktop does not name the icon $id"
        grep -qx "StartupWMClass=$p" "$entry" ||
            fail "$id.desktop does not match the windows' class $p (StartupWMClass)"
    fi
    if [ -f "$metainfo" ]; then
        # Pedantic: every issue, down to the hints, fails; screenshot URLs are not fetched.
        if ! report="$("$appstreamcli" validate --pedantic --no-net --no-color "$metainfo" 2>&1)"; then
            fail "appstreamcli rejects $id.metainfo.xml: $report"
        fi
        grep -q "<id>$id</id>" "$metainfo" || fail "$id.metainfo.xml is not the component $id"
        grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
            fail "$id.metainfo.xml does not launch $id.desktop"
        grep -q "<binary>$p</binary>" "$metainfo" || fail "$id.metainfo.xml does not provide $p"
        grep -q "<icon type=\"stock\">$id</icon>" "$metainfo" ||
            fail "$id.metainfo.xml does not name the installed icon $id"
    fi
    if [ -f "$icon" ] && ! grep -q '<svg[ >]' "$icon"; then
        fail "$id.svg is not an SVG image"
    fi
    for size in 16 24 32 48 64 128 256; do
        png="$work/root/usr/share/icons/hicolor/${size}x$size/apps/$id.png"
        if [ -f "$png" ] && ! file -b "$png" | grep -q "^PNG image data, $size x $size,"; then
            fail "${size}x$size/apps/$id.png is not a $size x $size PNG image: $(file -b "$png")"
        fi
    done
done

# Depends: package names without versions; PROJ's package carries its soname (libproj25), and
# a library rebuilt for 64-bit time_t (Debian 13) its package name with t64 (libqt6core6t64).
depends="$("$dpkg_deb" -f "$deb" Depends)"
echo "Depends: $depends"
if grep -q '|' <<<"$depends"; then
    fail "Depends holds alternatives: $depends"
fi
actual_names="$(tr ',' '\n' <<<"$depends" | sed -E 's/\(.*\)//; s/^ +//; s/ +$//' |
    sed -E 's/t64$//; s/^libproj[0-9]+$/libproj/' | sort)"
expected_names="$(printf '%s\n' libc6 libgcc-s1 libproj libqt6core6 libqt6gui6 libqt6widgets6 \
    libstdc++6 proj-data | sort)"
if [ "$actual_names" != "$expected_names" ]; then
    fail "Depends is not the expected set of Debian runtime packages:"
    diff <(echo "$expected_names") <(echo "$actual_names") >&2 || true
fi

# The installed tree as a whole: each component finds its desktop entry.
if ! report="$("$appstreamcli" validate-tree --pedantic --no-net --no-color "$work/root" 2>&1)"; then
    fail "appstreamcli rejects the installed tree: $report"
fi

recommends="$("$dpkg_deb" -f "$deb" Recommends)"
echo "Recommends: $recommends"
[ "$recommends" = xdg-utils ] || fail "Recommends is not xdg-utils (for the site link): $recommends"

# lintian: no error and no warning (pedantic and informational tags are shown, not failed);
# it also checks that the manual pages format without a warning.
if [ -n "$lintian" ]; then
    lintian_report="$("$lintian" --display-info --pedantic --no-cfg "$deb" 2>&1 || true)"
    echo "lintian:"
    printf '%s\n' "${lintian_report:-(nothing to report)}" | sed 's/^/  /'
    if grep -qE '^[EW]: ' <<<"$lintian_report"; then
        fail "lintian reports errors or warnings"
    fi
else
    echo "lintian is not installed: the lintian check is skipped"
fi

finish "package holds ${#programs[@]} programs with entries, icons, metadata and manual pages"
