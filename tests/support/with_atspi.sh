#!/bin/sh
# Runs a command as a screen reader's user runs it: on a private X server, with a D-Bus
# session of its own and the AT-SPI bus on it, Qt on X11 with its accessibility bridge on.
# Usage: with_atspi.sh command [arguments...]
set -eu
exec dbus-run-session -- xvfb-run -a -s "-screen 0 1366x768x24" sh -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  launcher=$!
  trap "kill $launcher 2>/dev/null" EXIT
  # The bus is up once the launcher answers with its address.
  tries=0
  until dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
      org.a11y.Bus.GetAddress >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ]; then
      echo "with_atspi.sh: the AT-SPI bus did not start" >&2
      exit 1
    fi
    sleep 0.1
  done
  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
' with_atspi "$@"
