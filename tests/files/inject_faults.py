#!/usr/bin/python3
"""Breaks every system call of a save in turn, from outside, and checks the save's promise.

    inject_faults.py <save_probe>

For each kind of save (replacing a file, making a new one, writing in place in a folder that
takes no new entries, appending to a log, starting a new log) the save's own system calls are
found by tracing one run of save_probe. Then each call, at each of its occurrences, is made to
fail with EIO, ENOSPC, EDQUOT, EROFS, EACCES and EINTR, and the program is killed at it, with
strace's fault injection. After every run the target holds its old bytes or the whole new ones,
as the probe's report says; a report of success means the new bytes; an interrupted call is
retried and the save succeeds; nothing is left beside the target unless the report says so; and
what a killed save leaves is cleaned up by the next save into that folder.
"""

import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

ERRORS = ["EIO", "ENOSPC", "EDQUOT", "EROFS", "EACCES", "EINTR"]
# Calls that belong to the program rather than to the save, or that can't fail usefully.
NOT_INJECTED = {"getppid", "brk", "mmap", "munmap", "mremap", "mprotect", "futex", "exit_group"}
PARTIAL = re.compile(r"\.sheet-tools-[a-z0-9]{12}\.partial")

OLD = "old content of the drawing, line by line\n" * 4
LONGER = "new content of the drawing, longer than the old\n" * 6
SHORTER = "new, short\n"
LINE = "38.2,-84.87,5174120.019,3961711.452\n"


class Kind:
    def __init__(self, name, operation, old, new, user=None, before=None):
        self.name, self.operation, self.old, self.new = name, operation, old, new
        self.user = user  # runs as this user; its folder then takes no new entries
        self.before = before  # an injection that every run of this kind gets first

    def expected_new(self):
        return (self.old or "") + self.new if self.operation == "append" else self.new

    def prepare(self, folder):
        target = os.path.join(folder, "output.txt" if self.operation == "append" else "plan.dxf")
        if self.old is not None:
            with open(target, "w") as file:
                file.write(self.old)
        if self.user:
            os.chmod(target, 0o666)
            os.chmod(folder, 0o555)
        return target


KINDS = [
    Kind("replace an existing file", "replace", OLD, LONGER),
    Kind("make a new file", "replace", None, LONGER),
    Kind("replace, named temporary file", "replace", OLD, SHORTER, before="tmpfile"),
    Kind("write in place, shorter", "replace", OLD, SHORTER, user="nobody"),
    Kind("write in place, longer", "replace", OLD, LONGER, user="nobody"),
    Kind("append to a log", "append", OLD, LINE),
    Kind("start a new log", "append", None, LINE),
]


def strace(kind, target, options):
    command = ["strace", "-qq"] + options
    if kind.user:
        command += ["-u", kind.user]
    return command + [PROBE, kind.operation, target, kind.new]


def run(kind, target, options):
    # LeakSanitizer can't work under a tracer; in a sanitized build it would end the probe.
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    done = subprocess.run(strace(kind, target, options), capture_output=True, text=True, env=env)
    return done.stdout.strip()


def traced_lines(kind, options):
    """The lines strace writes for one unbroken save of this kind, in a folder of its own."""
    folder = fresh_folder()
    trace = os.path.join(tempfile.gettempdir(), f"{os.path.basename(folder)}.trace")
    try:
        run(kind, kind.prepare(folder), ["-o", trace] + options)
        with open(trace) as file:
            return file.readlines()
    finally:
        os.remove(trace)
        remove_folder(folder)


def window_calls(kind):
    """The save's own calls: (name, occurrence counted from the program's start)."""
    lines = traced_lines(kind, before_options(kind))
    names = [m.group(1) for m in (re.match(r"(\w+)\(", line) for line in lines) if m]
    start, end = [i for i, name in enumerate(names) if name == "getppid"][:2]
    calls, seen = [], {}
    for i, name in enumerate(names):
        seen[name] = seen.get(name, 0) + 1
        if start < i < end and name not in NOT_INJECTED:
            calls.append((name, seen[name]))
    return calls


def tmpfile_open(kind):
    """The occurrence of openat that asks for an unnamed file, in a plain run."""
    plain = Kind(kind.name, kind.operation, kind.old, kind.new)
    lines = [line for line in traced_lines(plain, ["-e", "trace=openat"])
             if line.startswith("openat(")]
    return next((i for i, line in enumerate(lines, 1) if "O_TMPFILE" in line), None)


def before_options(kind):
    if kind.before != "tmpfile":
        return []
    # The file system answers as one without unnamed files does.
    return ["-e", f"inject=openat:error=EOPNOTSUPP:when={TMPFILE_OPEN}"]


def fresh_folder():
    folder = tempfile.mkdtemp(prefix="inject-")
    os.chmod(folder, 0o755)
    return folder


def remove_folder(folder):
    os.chmod(folder, 0o755)
    shutil.rmtree(folder)


def inode_of(path):
    return os.stat(path).st_ino if os.path.exists(path) else None


def content(path):
    try:
        with open(path) as file:
            return file.read()
    except FileNotFoundError:
        return None


def judge(kind, target, fault, report, inode):
    """What is wrong with the outcome of one broken save, or None."""
    now = content(target)
    if kind.operation == "append" and kind.old is None and now == "":
        now = None  # a log opened but given no line holds nothing, as no log does
    folder = os.path.dirname(target)
    partials = [n for n in os.listdir(folder) if PARTIAL.fullmatch(n)]
    strays = set(os.listdir(folder)) - {os.path.basename(target)} - set(partials)
    if strays:
        return f"left {sorted(strays)}"
    if fault == "KILL":
        if kind.user:
            return None  # written in place: the one save a kill can tear, as files.hpp says
        if now not in (kind.old, kind.expected_new()):
            return f"killed save left {now!r}"
        return None
    if report == "saved":
        if now != kind.expected_new():
            return f"reported saved, holds {now!r}"
        # EACCES at any call may be how a folder refuses a new entry: then in place is right.
        atomic_expected = kind.operation == "replace" and kind.old and not kind.user
        if atomic_expected and fault != "EACCES" and inode == inode_of(target):
            return "written in place although the folder takes new files"
        return "left a temporary file" if partials else None
    if fault == "EINTR":
        return f"an interrupted call was not retried: {report}"
    if not report.startswith("failed: "):
        return f"no report: {report!r}"
    description = report[len("failed: "):]
    if not description.endswith(f": '{target}'"):
        return f"description does not end with the path: {description}"
    if partials and "temporary file beside it could not be removed" not in description:
        return f"left {partials} without saying so: {description}"
    if "not yet safe" in description:
        expected = kind.expected_new()
    elif "now incomplete" in description or "could not be removed from the log" in description:
        return None
    else:
        expected = kind.old
    if now != expected:
        return f"reported {description!r}, holds {now!r}"
    return None


def killed_leftovers_are_cleaned(kind, target):
    """A later save into the folder removes what the killed one left, once it is old."""
    folder = os.path.dirname(target)
    partials = [n for n in os.listdir(folder) if PARTIAL.fullmatch(n)]
    if not partials or kind.operation != "replace":
        return None
    for name in partials:
        long_ago = os.stat(os.path.join(folder, name)).st_mtime - 2 * 60 * 60
        os.utime(os.path.join(folder, name), (long_ago, long_ago))
    plain = Kind(kind.name, kind.operation, kind.old, kind.new, user=kind.user)
    run(plain, target, ["-o", "/dev/null"])
    left = [n for n in os.listdir(folder) if PARTIAL.fullmatch(n)]
    return f"the next save left {left}" if left else None


def one_case(kind, name, occurrence, fault):
    folder = fresh_folder()
    try:
        target = kind.prepare(folder)
        inode = inode_of(target)
        action = "signal=KILL" if fault == "KILL" else f"error={fault}"
        options = ["-o", "/dev/null", "-e", f"inject={name}:{action}:when={occurrence}"]
        report = run(kind, target, before_options(kind) + options)
        problem = judge(kind, target, fault, report, inode)
        if problem is None and fault == "KILL":
            problem = killed_leftovers_are_cleaned(kind, target)
        return f"{kind.name}: {name} #{occurrence} {fault}: {problem}" if problem else None
    finally:
        remove_folder(folder)


# A failure, and then a failure of the clean-up after it: the report must say what was left.
DOUBLE_FAULTS = [
    # kind, first fault, clean-up fault, what the report adds, what the target then holds
    (KINDS[0], "rename:error=EIO", "unlink:error=EIO",
     "(and the temporary file beside it could not be removed)", "old"),
    (KINDS[5], "fsync:error=EIO", "ftruncate:error=EIO",
     "(and the incomplete line could not be removed from the log)", "new"),
    (KINDS[3], "fsync:error=EIO", "pwrite64:error=EIO:when=2",
     "(written in place; the file is now incomplete)", None),
]


def double_fault(kind, first, clean_up, added, holds):
    folder = fresh_folder()
    try:
        target = kind.prepare(folder)
        options = ["-o", "/dev/null", "-e", f"inject={first}", "-e", f"inject={clean_up}"]
        report = run(kind, target, options)
        expected = {"old": kind.old, "new": kind.expected_new(), None: content(target)}[holds]
        if not report.endswith(f"{added}: '{target}'") or content(target) != expected:
            return f"{kind.name}: {first} then {clean_up}: {report!r}, holds {content(target)!r}"
        return None
    finally:
        remove_folder(folder)


def main():
    global PROBE
    if os.geteuid() != 0:
        print("skipped: needs root to run the probe as another user")
        return 0
    # A copy the other user can run, wherever the build tree is (in root's home, say).
    probe_folder = fresh_folder()
    PROBE = os.path.join(probe_folder, "save_probe")
    shutil.copy2(sys.argv[1], PROBE)
    try:
        return run_all()
    finally:
        remove_folder(probe_folder)


def run_all():
    global TMPFILE_OPEN
    TMPFILE_OPEN = tmpfile_open(KINDS[0])
    kinds = KINDS
    if TMPFILE_OPEN is None:
        print("no unnamed temporary files here: every save already takes the named path")
        kinds = [kind for kind in KINDS if kind.before != "tmpfile"]
    cases = []
    for kind in kinds:
        calls = window_calls(kind)
        print(f"{kind.name}: {len(calls)} calls: {' '.join(f'{n}#{o}' for n, o in calls)}")
        # One injection per call: the named-file path keeps its openat for the first one.
        calls = [(n, o) for n, o in calls if not (kind.before and n == "openat")]
        cases += [(kind, n, o, f) for n, o in calls for f in ERRORS + ["KILL"]]
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        problems = [p for p in pool.map(lambda c: one_case(*c), cases) if p]
    problems += [p for p in (double_fault(*c) for c in DOUBLE_FAULTS) if p]
    for problem in problems:
        print(problem)
    print(f"{len(cases)} broken saves, {len(problems)} broke the promise")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
