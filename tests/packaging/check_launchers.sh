#!/usr/bin/env bash
# Starts each program on a private X server and checks what ties its window to its launcher:
#  - WM_CLASS is "<program>", "<program>", and the desktop entry's StartupWMClass names it;
#  - installed (cmake --install into a temporary folder, found through XDG_DATA_DIRS beside
#    the system's hicolor theme), the window icon is the theme icon: _NET_WM_ICON holds the
#    installed PNG sizes, 24 and 256 pixels among them;
#  - run from the build folder with no theme icon to find, the window still has an icon: the
#    SVG built into the program, which Qt renders at 16, 32, 64 and 128 pixels.
# Usage: check_launchers.sh CMAKE BUILD_DIR XVFB XDOTOOL XPROP "id1;id2;..." "prog1;prog2;..."
set -euo pipefail
cmake=$1 build=$2 xvfb=$3 xdotool=$4 xprop=$5
IFS=';' read -r -a app_ids <<<"$6"
IFS=';' read -r -a programs <<<"$7"
# shellcheck source=tests/packaging/checks.sh
. "$(dirname "$0")/checks.sh"
XVFB=$xvfb XDOTOOL=$xdotool XPROP=$xprop
# shellcheck source=scripts/lib/x_display.sh
. "$(dirname "$0")/../../scripts/lib/x_display.sh"

work="$(mktemp -d)"
stop_all() {
    stop_private_xvfb
    rm -rf "$work"
}
trap stop_all EXIT

if [ ! -f /usr/share/icons/hicolor/index.theme ]; then
    echo "FAIL: /usr/share/icons/hicolor/index.theme is missing (install hicolor-icon-theme)" >&2
    exit 1
fi
DESTDIR="$work/root" "$cmake" --install "$build" --prefix /usr >"$work/install.log" 2>&1 || {
    cat "$work/install.log" >&2
    echo "FAIL: cmake --install" >&2
    exit 1
}
mkdir -p "$work/empty" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/empty" XDG_CONFIG_HOME="$work/empty"

start_private_xvfb
unset QT_QPA_PLATFORM

# Starts a program with the given XDG_DATA_DIRS, waits for its window and prints the window's
# WM_CLASS line, then the sizes of the images in _NET_WM_ICON ("icon sizes: 16 32 ..."), sorted.
window_properties() {
    local program=$1 data_dirs=$2 window pid
    XDG_DATA_DIRS="$data_dirs" "$program" >"$work/program.log" 2>&1 &
    pid=$!
    window="$(window_of "$pid")"
    if [ -n "$window" ]; then
        sleep 0.5 # the icon is set when the window is created; let the queue drain
        "$xprop" -id "$window" WM_CLASS
        echo "icon sizes:$("$xprop" -len 100000000 -id "$window" _NET_WM_ICON |
            sed -n 's/.*Icon (\([0-9]*\) x [0-9]*).*/ \1/p' | sort -n -u | tr -d '\n')"
    else
        echo "no window"
        sed 's/^/    /' "$work/program.log"
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

for p in "${programs[@]}"; do
    id="$(app_id "$p")"
    entry="$work/root/usr/share/applications/$id.desktop"
    class="$(sed -n 's/^StartupWMClass=//p' "$entry")"
    [ "$class" = "$p" ] || fail "$id.desktop: StartupWMClass is '$class', not '$p'"

    installed="$(window_properties "$work/root/usr/bin/$p" "$work/root/usr/share:/usr/share")"
    echo "$p installed: $(tr '\n' ';' <<<"$installed")"
    if ! grep -qx "WM_CLASS(STRING) = \"$p\", \"$p\"" <<<"$installed"; then
        fail "$p installed: WM_CLASS is not \"$p\", \"$p\": $installed"
    fi
    sizes="$(grep '^icon sizes:' <<<"$installed" || true)"
    for size in 16 24 32 48 64 128 256; do
        grep -qw "$size" <<<"$sizes" || fail "$p installed: no ${size}px theme icon ($sizes)"
    done

    built="$(window_properties "$build/$p/$p" "$work/empty")"
    echo "$p from the build folder: $(tr '\n' ';' <<<"$built")"
    if ! grep -qx "WM_CLASS(STRING) = \"$p\", \"$p\"" <<<"$built"; then
        fail "$p from the build folder: WM_CLASS is not \"$p\", \"$p\": $built"
    fi
    sizes="$(grep '^icon sizes:' <<<"$built" || true)"
    [ "$sizes" = "icon sizes: 16 32 64 128" ] ||
        fail "$p from the build folder: not the built-in SVG icon ($sizes; Qt renders it with libqt6svg6)"
done

finish "the windows of ${#programs[@]} programs match their launchers and show their icons"
