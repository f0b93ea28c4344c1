#!/usr/bin/env bash
# Inside a private desktop (with_atspi.sh): a window manager, speech-dispatcher with a
# synthesizer that says nothing aloud, and the Orca screen reader writing its debug log to
# ORCA_LOG; then runs the command given. HOME must be a folder of the run's own.
# Usage: ORCA_LOG=file orca_session.sh command [arguments...]
set -euo pipefail
: "${ORCA_LOG:?orca_session.sh: ORCA_LOG must name the debug log file}"

# What Orca says is read from its log, so the synthesizer is speech-dispatcher's generic module
# running `true`. A real one (espeak-ng) hands its audio to the server to play, and Debian 12's
# speech-dispatcher 0.11.4 then dies now and then of a NULL dereference when Orca cancels
# speech (fixed upstream in 2024, "Fix crash on cancelling with server audio"), and Orca stalls.
# The module still opens a sound device; ALSA's null device never blocks.
printf 'pcm.!default { type null }\nctl.!default { type null }\n' >"$HOME/.asoundrc"
mkdir -p "$HOME/.config/speech-dispatcher/modules"
cat >"$HOME/.config/speech-dispatcher/speechd.conf" <<'CONF'
AudioOutputMethod "alsa"
AddModule "silent" "sd_generic" "silent.conf"
DefaultModule silent
CONF
cat >"$HOME/.config/speech-dispatcher/modules/silent.conf" <<'CONF'
GenericExecuteSynth "true"
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "en"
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
