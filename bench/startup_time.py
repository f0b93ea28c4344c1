#!/usr/bin/python3
"""Start-up time of the four programs against the smallest Qt window program.

Starts a private Xvfb server (no window manager) and D-Bus session bus and, in rounds that take the programs in
turn, launches each one with startup_probe, which reports the time from the launch to the X
server's MapNotify for the program's top-level window. The first rounds warm the caches and
are dropped; the figures are medians.

pointshift's goal allows PROJ's share of its start on top of the baseline's 1.15. That share is
measured three ways:
  create            proj_setup_time: creating the transformation, PROJ linked (fresh process)
  load and create   proj_load_and_setup_time: dlopen of the transformation and PROJ, then
                    creating it
  in a Qt window    qt_minimal_window_proj (the baseline creating the transformation before its
                    window) less the baseline: loading PROJ beside Qt, then creating it

  bench/startup_time.py [--build DIR] [--rounds N] [--json]
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(REPO / "scripts" / "lib"))

from private_xvfb import start_xvfb  # noqa: E402

PROGRAMS = subprocess.run(["cmake", "-P", str(REPO / "cmake" / "programs.cmake")], check=True,
                          capture_output=True, text=True).stdout.split()
BASELINE = "qt_minimal_window"
BASELINE_WITH_PROJ = "qt_minimal_window_proj"
PROJ_TIMERS = {"proj_create": "proj_setup_time", "proj_load_and_create": "proj_load_and_setup_time"}
WARM_UP_ROUNDS = 3
GOAL = 1.15


def start_session_bus():
    """A private D-Bus session bus, as a desktop session has one: without it every Qt
    program forks at start to try to launch a bus."""
    daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = daemon.stdout.readline().strip()
    if not address:
        daemon.kill()
        sys.exit("dbus-daemon did not start")
    return daemon, address


def program_environment(display, bus_address, runtime_dir):
    env = dict(os.environ)
    for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_DEBUG_PLUGINS"):
        env.pop(name, None)
    env.update(DISPLAY=display, DBUS_SESSION_BUS_ADDRESS=bus_address,
               XDG_RUNTIME_DIR=runtime_dir)
    return env


def micros(command, env):
    result = subprocess.run(command, env=env, capture_output=True, text=True, check=False)
    if result.returncode != 0:
        sys.exit(f"{' '.join(map(str, command))} failed: {result.stderr.strip()}")
    return int(result.stdout.strip())


def measure(build, rounds):
    windows = {name: build / "bench" / name for name in (BASELINE, BASELINE_WITH_PROJ)}
    windows.update({name: build / name / name for name in PROGRAMS})
    probe = build / "bench" / "startup_probe"
    runs = {name: [] for name in list(windows) + list(PROJ_TIMERS)}
    server, display = start_xvfb()
    bus, bus_address = start_session_bus()
    runtime_dir = tempfile.TemporaryDirectory()
    try:
        env = program_environment(display, bus_address, runtime_dir.name)
        for round_index in range(WARM_UP_ROUNDS + rounds):
            samples = {name: micros([probe, binary], env) for name, binary in windows.items()}
            samples.update({key: micros([build / "bench" / binary], os.environ)
                            for key, binary in PROJ_TIMERS.items()})
            if round_index >= WARM_UP_ROUNDS:
                for name, value in samples.items():
                    runs[name].append(value)
    finally:
        for process in (bus, server):
            process.terminate()
            process.wait()
        runtime_dir.cleanup()
    medians = {name: statistics.median(values) / 1000 for name, values in runs.items()}
    medians["proj_in_qt_window"] = medians[BASELINE_WITH_PROJ] - medians[BASELINE]
    return medians


def report(medians, rounds):
    baseline = medians[BASELINE]
    shares = {"create": medians["proj_create"],
              "load and create": medians["proj_load_and_create"],
              "in a Qt window": medians["proj_in_qt_window"]}
    print(f"start-up, launch to window mapped; medians of {rounds} runs, ms")
    print(f"  {BASELINE:24} {baseline:8.2f}")
    print(f"  {BASELINE_WITH_PROJ:24} {medians[BASELINE_WITH_PROJ]:8.2f}")
    for label, share in shares.items():
        print(f"  {'PROJ ' + label:24} {share:8.2f}")
    print(f"programs (goal: at most {GOAL} x baseline; pointshift plus PROJ's share)")
    for name in PROGRAMS:
        value = medians[name]
        line = f"  {name:24} {value:8.2f}   {value / baseline:5.2f} x baseline"
        if name == "pointshift":
            verdicts = [f"{label}: {value / (GOAL * baseline + share):4.2f} of allowed"
                        for label, share in shares.items()]
            line += "   " + ", ".join(verdicts)
        else:
            line += f"   {'met' if value <= GOAL * baseline else 'MISSED'}"
        print(line)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", type=Path, default=REPO / "build-bench")
    parser.add_argument("--rounds", type=int, default=100)
    parser.add_argument("--json", action="store_true")
    args = parser.parse_args()
    medians = measure(args.build.resolve(), args.rounds)
    if args.json:
        json.dump(medians, sys.stdout)
        print()
    else:
        report(medians, args.rounds)


if __name__ == "__main__":
    main()
