#!/usr/bin/env bash
# Runs a command as a screen reader's user runs it: on a private X server, with a D-Bus
# session of its own and the AT-SPI bus on it, Qt on X11 with its accessibility bridge on.
# Usage: with_atspi.sh command [arguments...]
set -euo pipefail

if [ -z "${WITH_ATSPI_SESSION:-}" ]; then
    export WITH_ATSPI_SESSION=1
    exec dbus-run-session -- "$0" "$@"
fi

# shellcheck source=scripts/lib/x_display.sh
. "$(dirname "$0")/../../scripts/lib/x_display.sh"
# The AT-SPI bus's socket goes into the runtime folder: one of its own for each run.
runtime="$(mktemp -d)"
export XDG_RUNTIME_DIR="$runtime"
launcher_pid=
trap 'kill $launcher_pid 2>/dev/null || true; stop_private_xvfb; rm -rf "$runtime"' EXIT

start_private_xvfb 1366x768x24
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher_pid=$!

# The bus is up once the launcher answers with its address.
for _ in $(seq 1 100); do
    if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null 2>&1; then
        QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
        exit $?
    fi
    sleep 0.1
done
echo "with_atspi.sh: the AT-SPI bus did not start" >&2
exit 1
