# shellcheck shell=bash
# Sourced: a private X server for programs run without a desktop, and the windows they show.
#   start_private_xvfb [WxHxD]  starts Xvfb (default screen 1280x1024x24) on a display number it
#                               picks itself, so that runs side by side never reach for the same
#                               one; once it accepts connections, exports DISPLAY, with the
#                               server's process in xvfb_pid. Fails, saying so, when it doesn't.
#   stop_private_xvfb           ends the server (for the caller's EXIT trap).
#   window_of PID               prints the id of the first visible window of process PID once
#                               it has its WM_CLASS, waiting up to 20 s while the process runs;
#                               prints nothing when none appears.
# The commands are Xvfb, xdotool and xprop, or those that XVFB, XDOTOOL and XPROP name.
xvfb_pid=

start_private_xvfb() {
  local screen="${1:-1280x1024x24}" number display_fd
  exec {display_fd}<> <(:)
  # -noreset: the server stays up between the programs instead of resetting when the last one
  # closes (a program starting during a reset cannot connect).
  "${XVFB:-Xvfb}" -displayfd "$display_fd" -screen 0 "$screen" -nolisten tcp -noreset \
      >/dev/null 2>&1 &
  xvfb_pid=$!
  if ! read -r -t 20 number <&"$display_fd"; then
    exec {display_fd}<&-
    echo "Xvfb did not start" >&2
    stop_private_xvfb
    return 1
  fi
  exec {display_fd}<&-
  export DISPLAY=":$number"
  unset WAYLAND_DISPLAY
}

stop_private_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  xvfb_pid=
}

window_of() {
  local pid="$1" window
  for _ in $(seq 1 80); do
    window="$("${XDOTOOL:-xdotool}" search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 ||
      true)"
    if [ -n "$window" ] && "${XPROP:-xprop}" -id "$window" WM_CLASS 2>/dev/null | grep -q '"'; then
      echo "$window"
      return
    fi
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.25
  done
}
