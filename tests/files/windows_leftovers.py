#!/usr/bin/python3
"""A Windows save killed while it writes, under wine: its temporary file (Windows has no file
without a name) is left, and the next save into the folder, of another kind, removes it, as
its writer is gone. (Whether it was hidden can't be seen here: wine shows every name that
begins with a dot as hidden and records no mark for it.)

    windows_leftovers.py <save_probe> [runner...]
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from file_text import content
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from verdict import verdict

BIG = 96 << 20  # long enough to write that the kill comes in the middle


def main():
    probe, runner = sys.argv[1], sys.argv[2:]
    problems = []
    folder = tempfile.mkdtemp(prefix="windows-leftovers-")
    try:
        source = os.path.join(folder, "new.bin")
        with open(source, "wb") as file:
            file.truncate(BIG)
        plan = os.path.join(folder, "plan.dxf")
        with open(plan, "w") as file:
            file.write("old\n")
        left = []
        for _ in range(3):
            saver = subprocess.Popen(runner + [probe, "replace-from", plan, source],
                                     stdout=subprocess.DEVNULL)
            deadline = time.monotonic() + 30
            # Killed once the new bytes are being written.
            while not left and saver.poll() is None and time.monotonic() < deadline:
                left = [n for n in os.listdir(folder) if n.startswith(".sheet-tools-")
                        and os.path.getsize(os.path.join(folder, n)) > 0]
                time.sleep(0.005)
            saver.kill()
            saver.wait()
            left = [n for n in os.listdir(folder) if n.startswith(".sheet-tools-")]
            if left:
                break
        if not left:
            print("skipped: no kill came in the middle of the save")
            return 0
        if content(plan) != "old\n":
            problems.append("the killed save left the drawing changed")
        done = subprocess.run(runner + [probe, "append", os.path.join(folder, "output.txt"),
                                        "line\n"], capture_output=True, text=True)
        if done.stdout.strip() != "saved":
            problems.append(f"the next save: {done.stdout.strip()}")
        if any(n in os.listdir(folder) for n in left):
            problems.append(f"the dead writer's {left} survived the next save")
        gone = not any(n in os.listdir(folder) for n in left)
        print(f"killed save: its leftover {'removed' if gone else 'kept'} by the next save")
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return verdict(problems)


if __name__ == "__main__":
    sys.exit(main())
