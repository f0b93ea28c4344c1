#!/usr/bin/python3
"""Start-up under wine of the four Windows programs against the smallest Qt window program
built with the same toolchain (qt_minimal_window.exe), run the same way.

Builds the Windows programs and the baseline (Release, scripts/windows-toolchain's prefix),
starts a fresh wine prefix and a private Xvfb server (no window manager) and, in rounds that
take the programs in turn, launches each with `startup_probe wine <program>.exe`: the time
from the launch to the X server's MapNotify for the program's top-level window. The first
rounds warm the caches and are dropped; the figures are medians. A benchmark, not a test.

  bench/windows_startup_time.py [--build DIR] [--probe PATH] [--rounds N]

The probe is the native bench/startup_probe (a build folder configured with
-DSUITE_BUILD_BENCHMARKS=ON, default build-bench).
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
REPO = HERE.parent
sys.path.insert(0, str(HERE))

import startup_time  # noqa: E402

PROGRAMS = startup_time.PROGRAMS
BASELINE = startup_time.BASELINE
WARM_UP_ROUNDS = 3


def build(folder):
    subprocess.run(["cmake", "-S", str(REPO), "-B", str(folder), "-G", "Ninja",
                    f"-DCMAKE_TOOLCHAIN_FILE={REPO / 'cmake' / 'mingw-w64-x86_64.cmake'}",
                    "-DCMAKE_BUILD_TYPE=Release", "-DSUITE_BUILD_TESTS=OFF",
                    "-DSUITE_BUILD_BENCHMARKS=ON"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(folder), "--target", BASELINE, *PROGRAMS],
                   check=True, stdout=subprocess.DEVNULL)


def start_wine(prefix, display):
    """A fresh prefix made on `display`: the desktop process it starts keeps the display it was
    started with, and the programs' windows must appear there."""
    prefix.mkdir(parents=True)
    env = dict(os.environ, WINEPREFIX=str(prefix), WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=", DISPLAY=display)
    for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(name, None)
    subprocess.run(["wineserver", "-p"], env=env, check=True)
    subprocess.run(["wineboot", "--init"], env=env, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return env


def measure(folder, probe, rounds):
    binaries = {name: folder / "bin" / f"{name}.exe" for name in [BASELINE, *PROGRAMS]}
    runs = {name: [] for name in binaries}
    prefix_parent = Path(tempfile.mkdtemp())
    server, display = startup_time.start_xvfb()
    env = start_wine(prefix_parent / "wine", display)
    try:
        for round_index in range(WARM_UP_ROUNDS + rounds):
            for name, binary in binaries.items():
                value = startup_time.micros([probe, "wine", binary], env)
                if round_index >= WARM_UP_ROUNDS:
                    runs[name].append(value)
    finally:
        subprocess.run(["wineserver", "-k"], env=env, check=False)
        subprocess.run(["wineserver", "-w"], env=env, check=False)
        server.terminate()
        server.wait()
        shutil.rmtree(prefix_parent, ignore_errors=True)
    return {name: statistics.median(values) / 1000 for name, values in runs.items()}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", type=Path, default=REPO / "build-win-bench")
    parser.add_argument("--probe", type=Path, default=REPO / "build-bench" / "bench" / "startup_probe")
    parser.add_argument("--rounds", type=int, default=20)
    args = parser.parse_args()
    build(args.build.resolve())
    medians = measure(args.build.resolve(), args.probe.resolve(), args.rounds)
    baseline = medians[BASELINE]
    print(f"start-up under wine, launch to window mapped; medians of {args.rounds} runs, ms")
    print(f"  {BASELINE:24} {baseline:8.1f}")
    for name in PROGRAMS:
        print(f"  {name:24} {medians[name]:8.1f}   {medians[name] / baseline:5.2f} x baseline")


if __name__ == "__main__":
    main()
