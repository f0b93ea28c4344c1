#!/usr/bin/python3
"""Several programs append to one log on a disk that fills up while they run.

    concurrent_appends.py <save_probe> [runner...]

The log lives on a small tmpfs mounted for the test. Four save_probe processes (run through
the runner, e.g. wine, when given) append numbered lines of varied lengths at once; one of
them writes long lines, which stop fitting while the others' short ones still do, so its
failed lines are cut off while other processes go on appending. Afterwards every line in the
log is whole, and every line a process reported as saved is there exactly once, and no other.
"""

import os
import re
import subprocess
import sys
import tempfile

PROCESSES = 4
LINES_EACH = 400
LINE = re.compile(r"(\d+) (\d+) x+ (\d+)")


def mount_small_disk():
    folder = tempfile.mkdtemp(prefix="full-disk-")
    done = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=96k", "tmpfs", folder],
                          capture_output=True, text=True)
    if done.returncode != 0:
        os.rmdir(folder)
        return None, done.stderr.strip()
    return folder, None


def check(log_text, reports):
    problems = []
    saved = {tuple(r.split()[1:3]) for r in reports if r.startswith("saved ")}
    failed = [r for r in reports if r.startswith("failed ")]
    if not failed:
        problems.append("the disk never filled: no append failed")
    if not saved:
        problems.append("no append succeeded")
    seen = []
    for line in log_text.split("\n")[:-1]:
        match = LINE.fullmatch(line)
        if not match or int(match.group(3)) != len(line) - len(match.group(3)) - 1:
            problems.append(f"torn line: {line[:60]!r}")
            continue
        seen.append((match.group(1), match.group(2)))
    if not log_text.endswith("\n") and log_text:
        problems.append(f"the log ends inside a line: {log_text[-60:]!r}")
    if len(seen) != len(set(seen)):
        problems.append("a line is in the log twice")
    missing = saved - set(seen)
    extra = set(seen) - saved
    if missing:
        problems.append(f"{len(missing)} lines reported saved are missing, e.g. {sorted(missing)[:3]}")
    if extra:
        problems.append(f"{len(extra)} lines in the log were reported failed, e.g. {sorted(extra)[:3]}")
    return problems, len(saved), len(failed)


def main():
    probe, runner = sys.argv[1], sys.argv[2:]
    if os.geteuid() != 0:
        print("skipped: mounting a tmpfs needs root")
        return 0
    folder, why = mount_small_disk()
    if folder is None:
        print(f"skipped: no tmpfs: {why}")
        return 0
    try:
        log = os.path.join(folder, "output.txt")
        workers = [subprocess.Popen(runner + [probe, "append-lines", log, str(p), str(LINES_EACH)],
                                    stdout=subprocess.PIPE, text=True)
                   for p in range(PROCESSES)]
        reports = []
        for worker in workers:
            out, _ = worker.communicate()
            reports += out.splitlines()
        with open(log, newline="") as file:
            log_text = file.read()
    finally:
        subprocess.run(["umount", "-l", folder])
        os.rmdir(folder)
    problems, saved, failed = check(log_text, reports)
    print(f"{saved} lines saved, {failed} failed on the full disk")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
