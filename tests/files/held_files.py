#!/usr/bin/python3
"""Saves while other programs hold new files open for a moment, under wine.

    held_files.py <save_probe> <file_holder> [runner...]

A scanner (file_holder scan) opens every new or changed file in the folder without sharing
for a few hundred milliseconds, as virus scanners, the search indexer and sync clients do:
every save must still succeed, with the new bytes in place and nothing left beside them. A
holder that keeps the target open longer than the save waits (file_holder hold) must give the
box's "open in another program" within about a second.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from file_text import content

SCANNER_HOLD_MS = 250
SAVES = 12
IN_USE = "The file is open in another program; close it there first"


def start(command):
    process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
    first = process.stdout.readline().strip()
    return process, first


def timed_save(runner, probe, target, text):
    began = time.monotonic()
    done = subprocess.run(runner + [probe, "replace", target, text], capture_output=True,
                          text=True)
    return done.stdout.strip(), time.monotonic() - began


def main():
    probe, holder, runner = sys.argv[1], sys.argv[2], sys.argv[3:]
    problems = []
    folder = tempfile.mkdtemp(prefix="held-files-")
    try:
        target = os.path.join(folder, "plan.dxf")
        # What a save costs here without anyone holding a file (wine's start among it).
        baseline = min(timed_save(runner, probe, target, "first\n")[1] for _ in range(3))

        scanner, said = start(runner + [holder, "scan", folder, str(SCANNER_HOLD_MS), "60000"])
        if said != "watching":
            problems.append(f"the scanner did not start: {said!r}")
        slowest = 0.0
        for n in range(SAVES):
            text = f"save {n}\n" * (n + 1)
            report, took = timed_save(runner, probe, target, text)
            slowest = max(slowest, took - baseline)
            if report != "saved":
                problems.append(f"save {n} beside the scanner: {report}")
            if content(target) != text:
                problems.append(f"save {n} beside the scanner: holds {content(target)!r}, "
                                f"folder {sorted(os.listdir(folder))}")
        scanner.kill()
        scanner.wait()
        left = sorted(set(os.listdir(folder)) - {"plan.dxf"})
        if runner:
            # wine's ReplaceFileW makes a working file of its own ("rf<hex>.tmp") in the folder,
            # which the scanner opens as it opens every new file, so that wine can't delete it;
            # Windows' ReplaceFileW makes none.
            wine_own = [name for name in left if re.fullmatch(r"rf[0-9a-f]+\.tmp", name)]
            if wine_own:
                print(f"wine's ReplaceFileW left {wine_own}")
            left = sorted(set(left) - set(wine_own))
        if left:
            problems.append(f"left beside the drawing: {left}")
        print(f"{SAVES} saves beside a scanner holding each new file {SCANNER_HOLD_MS} ms: "
              f"at most {slowest:.2f} s more than a save alone ({baseline:.2f} s)")

        with open(target, "w") as file:
            file.write("old\n")
        holding, said = start(runner + [holder, "hold", target, "4000"])
        if said != "held":
            problems.append(f"the holder did not hold the drawing: {said!r}")
        report, took = timed_save(runner, probe, target, "new\n")
        waited = took - baseline
        holding.wait()
        if report != f"failed: {IN_USE}: '{target}'":
            problems.append(f"save of a drawing held open: {report}")
        if not 0.5 <= waited <= 2.5:
            problems.append(f"save of a drawing held open: gave up after {waited:.2f} s")
        if content(target) != "old\n":
            problems.append(f"save of a drawing held open: holds {content(target)!r}")
        print(f"a drawing held open: refused after {waited:.2f} s more than a save alone")
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
