#!/usr/bin/env bash
# Inside a private desktop (with_atspi.sh): a window manager, speech-dispatcher speaking with
# espeak-ng into ALSA's null device, and the Orca screen reader writing its debug log to
# ORCA_LOG; then runs the command given. HOME must be a folder of the run's own.
# Usage: ORCA_LOG=file orca_session.sh command [arguments...]
set -euo pipefail
: "${ORCA_LOG:?orca_session.sh: ORCA_LOG must name the debug log file}"

# Without a sound server espeak-ng's audio must go somewhere that never blocks: speech-
# dispatcher stops answering at the third utterance when it can't play.
printf 'pcm.!default { type null }\nctl.!default { type null }\n' >"$HOME/.asoundrc"
mkdir -p "$HOME/.config/speech-dispatcher"
cat >"$HOME/.config/speech-dispatcher/speechd.conf" <<'CONF'
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
CONF

pids=()
trap 'kill -- "${pids[@]}" 2>/dev/null || true' EXIT
if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    pids+=($!)
fi
# Orca writes its debug log in 8 KiB blocks unless the log is a terminal. Orca 43 writes to the
# terminal script gives it, and script copies every line to ORCA_LOG as it comes; later Orcas
# write nothing to such a terminal, and run with their log file line buffered instead
# (line_buffered_orca.py). Orca runs in a process group of its own, ended as a whole.
orca_version="$(orca --version 2>/dev/null || true)"
case "${orca_version##* }" in
    43.*) orca_command=(script -qfc "orca --debug-file=/dev/stdout" "$ORCA_LOG") ;;
    *) orca_command=(/usr/bin/python3 "$(dirname "$0")/line_buffered_orca.py"
                     --debug-file="$ORCA_LOG") ;;
esac
setsid "${orca_command[@]}" >/dev/null 2>&1 </dev/null &
pids+=(-$!)
"$@"
