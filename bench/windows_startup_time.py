#!/usr/bin/python3
"""Start-up under wine of the four shipped Windows programs against the smallest Qt window
program (qt_minimal_window.exe), placed beside the same DLLs.

Unpacks the Windows zip (scripts/windows-package's, built first unless --zip names one), puts
the baseline, built with the same toolchain in Release and stripped like the shipped
binaries, into the unpacked folder, starts a fresh wine prefix and a private Xvfb server (no
window manager) and, in rounds, launches each with `startup_probe wine <program>.exe`: the
time from the launch to the X server's MapNotify for the program's top-level window. Each
round takes the five in another order (rotated by one each round), so that no program always
runs right after the same one. The first rounds warm the caches and are dropped. Each
program's figure is the ratio of its time to the baseline's in the same round: the median of
those paired ratios and their spread (quartiles, lowest and highest). A benchmark, not a test.

  bench/windows_startup_time.py [--zip ZIP] [--build DIR] [--probe PATH] [--rounds N]

The probe is the native bench/startup_probe (a build folder configured with
-DSUITE_BUILD_BENCHMARKS=ON, default build-bench; built there when missing).
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
REPO = HERE.parent
sys.path.insert(0, str(HERE))

import startup_time  # noqa: E402

PROGRAMS = startup_time.PROGRAMS
BASELINE = startup_time.BASELINE
WARM_UP_ROUNDS = 3
TRIPLET = subprocess.run(["cmake", "-P", str(REPO / "cmake" / "mingw_triplet.cmake")],
                         check=True, capture_output=True, text=True).stdout.strip()
STRIP = f"{TRIPLET}-strip"


def run_quietly(command):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)


def shipped_zip():
    """scripts/windows-package's zip, built now."""
    run_quietly([str(REPO / "scripts" / "windows-package"), str(REPO / "build-win-package")])
    zips = sorted((REPO / "dist").glob("sheet-tools-*-windows-x64.zip"),
                  key=lambda path: path.stat().st_mtime)
    if not zips:
        sys.exit("scripts/windows-package made no zip")
    return zips[-1]


def build_baseline(folder):
    run_quietly([str(REPO / "scripts" / "windows-configure"), str(folder),
                 "-DCMAKE_BUILD_TYPE=Release", "-DSUITE_BUILD_TESTS=OFF",
                 "-DSUITE_BUILD_BENCHMARKS=ON"])
    run_quietly(["cmake", "--build", str(folder), "--target", BASELINE])
    return folder / "bin" / f"{BASELINE}.exe"


def native_probe(probe):
    if not probe.exists():
        folder = probe.parent.parent
        run_quietly(["cmake", "-S", str(REPO), "-B", str(folder), "-G", "Ninja",
                     "-DCMAKE_BUILD_TYPE=Release", "-DSUITE_BUILD_BENCHMARKS=ON"])
        run_quietly(["cmake", "--build", str(folder), "--target", "startup_probe"])
    return probe


def unpack(zip_path, baseline, into):
    """The zip's program folder, with the stripped baseline put beside its DLLs."""
    with zipfile.ZipFile(zip_path) as archive:
        archive.extractall(into)
    folders = [path for path in into.iterdir() if path.is_dir()]
    if len(folders) != 1:
        sys.exit(f"{zip_path}: expected one folder at the top, found {len(folders)}")
    placed = folders[0] / baseline.name
    shutil.copyfile(baseline, placed)
    subprocess.run([STRIP, "--strip-unneeded", str(placed)], check=True)
    return folders[0]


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


def rotated(names, round_index):
    shift = round_index % len(names)
    return names[shift:] + names[:shift]


def measure(folder, probe, rounds):
    """Per kept round, each program's time and the baseline's, in microseconds."""
    names = [BASELINE, *PROGRAMS]
    runs = []
    prefix_parent = Path(tempfile.mkdtemp())
    server, display = startup_time.start_xvfb()
    env = start_wine(prefix_parent / "wine", display)
    try:
        for round_index in range(WARM_UP_ROUNDS + rounds):
            times = {name: startup_time.micros([probe, "wine", folder / f"{name}.exe"], env)
                     for name in rotated(names, round_index)}
            if round_index >= WARM_UP_ROUNDS:
                runs.append(times)
    finally:
        subprocess.run(["wineserver", "-k"], env=env, check=False)
        subprocess.run(["wineserver", "-w"], env=env, check=False)
        server.terminate()
        server.wait()
        shutil.rmtree(prefix_parent, ignore_errors=True)
    return runs


def report(runs):
    print(f"start-up under wine, launch to window mapped, shipped (zip) binaries; "
          f"{len(runs)} rounds after {WARM_UP_ROUNDS} dropped, order rotated each round")
    baseline_ms = statistics.median(run[BASELINE] for run in runs) / 1000
    print(f"  {BASELINE:20} median {baseline_ms:7.1f} ms")
    print(f"  {'':20} {'ms':>7}   ratio to the baseline in the same round: "
          f"median, quartiles, lowest-highest")
    for name in PROGRAMS:
        ratios = [run[name] / run[BASELINE] for run in runs]
        quartiles = statistics.quantiles(ratios, n=4) if len(ratios) > 1 else ratios * 3
        program_ms = statistics.median(run[name] for run in runs) / 1000
        print(f"  {name:20} {program_ms:7.1f}   {statistics.median(ratios):5.2f}   "
              f"{quartiles[0]:4.2f}-{quartiles[2]:4.2f}   {min(ratios):4.2f}-{max(ratios):4.2f}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zip", type=Path, help="the Windows zip (default: build it now)")
    parser.add_argument("--build", type=Path, default=REPO / "build-win-bench",
                        help="build folder of the Windows baseline")
    parser.add_argument("--probe", type=Path,
                        default=REPO / "build-bench" / "bench" / "startup_probe")
    parser.add_argument("--rounds", type=int, default=30)
    args = parser.parse_args()
    zip_path = args.zip.resolve() if args.zip else shipped_zip()
    baseline = build_baseline(args.build.resolve())
    probe = native_probe(args.probe.resolve())
    with tempfile.TemporaryDirectory() as unpacked:
        folder = unpack(zip_path, baseline, Path(unpacked))
        report(measure(folder, probe, args.rounds))


if __name__ == "__main__":
    main()
