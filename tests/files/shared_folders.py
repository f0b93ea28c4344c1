#!/usr/bin/python3
"""Saves by several real users into shared folders, through links and across kills.

    shared_folders.py <save_probe>

Needs root: the test makes its own users and group (useradd, groupadd; removed at the end,
also on failure), runs the probe as them with setpriv, makes group and sticky folders, sets
fs.protected_symlinks and puts it back, mounts a small tmpfs for the full-disk cases, and kills
appenders with SIGKILL. Each check names what broke; the last line sums up.
"""

import grp
import os
import pwd
import random
import re
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

from file_text import content
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from verdict import verdict

TAG = f"sf{os.getpid() % 100000}"
OLD = "old bytes of A's drawing\n"
NEW = "new bytes, from a colleague's save\n" * 3
problems = []


def check(condition, what):
    if not condition:
        problems.append(what)
    return condition


# --- users, folders, the probe ---------------------------------------------------------------

class Users:
    """A's and B's accounts and the group they share, made for this run."""

    def __init__(self):
        self.made_users, self.made_groups = [], []

    def __enter__(self):
        self.group = f"{TAG}staff"
        subprocess.run(["groupadd", self.group], check=True)
        self.made_groups.append(self.group)
        self.a = self.add_user(f"{TAG}a", ["-G", self.group])
        self.b = self.add_user(f"{TAG}b", ["-G", self.group])
        self.m = self.add_user(f"{TAG}m", [])  # plants links; not in the group
        return self

    def add_user(self, name, groups):
        subprocess.run(["useradd", "--no-create-home", "--user-group", *groups, name],
                       check=True)
        self.made_users.append(name)
        return name

    def __exit__(self, *failure):
        for name in self.made_users:
            subprocess.run(["userdel", name], capture_output=True)
        for name in self.made_groups + self.made_users:  # the users' own groups too
            subprocess.run(["groupdel", name], capture_output=True)


def uid(user):
    return pwd.getpwnam(user).pw_uid


def gid(group):
    return grp.getgrnam(group).gr_gid


def as_user(user, command, **options):
    return subprocess.run(["setpriv", f"--reuid={user}", f"--regid={user}", "--init-groups",
                           "--"] + command, capture_output=True, text=True, **options)


def probe(user, *arguments):
    return as_user(user, [PROBE, *arguments]).stdout.strip()


def spawn_probe(user, *arguments):
    return subprocess.Popen(["setpriv", f"--reuid={user}", f"--regid={user}", "--init-groups",
                             "--", PROBE, *arguments], stdout=subprocess.PIPE, text=True)


def folder(mode, owner="root", group="root", parent=None):
    path = tempfile.mkdtemp(prefix="shared-", dir=parent)
    os.chown(path, uid(owner), gid(group))
    os.chmod(path, mode)
    return path


def put(path, text, owner, group, mode):
    with open(path, "w") as file:
        file.write(text)
    os.chown(path, uid(owner), gid(group))
    os.chmod(path, mode)


def facts(path):
    info = os.stat(path)
    return info.st_uid, info.st_gid, stat.S_IMODE(info.st_mode), info.st_ino


# --- a colleague's save keeps the owner's file (group folders, sticky folders, links) --------

def colleague_saves(users, base):
    rows = [
        # folder mode, file owner, file mode, expect the rename (False: written in place)
        ("group folder 0775, A's file 0660", 0o775, users.a, 0o660, False),
        ("group folder 0775, B's own file in the group", 0o775, users.b, 0o660, True),
        ("sticky folder 1777, A's file 0666", 0o1777, users.a, 0o666, False),
        ("sticky setgid folder 3777, A's file 0664", 0o3777, users.a, 0o664, False),
    ]
    for name, mode, owner, file_mode, renamed in rows:
        where = folder(mode, group=users.group, parent=base)
        plan = os.path.join(where, "plan.dxf")
        put(plan, OLD, owner, users.group, file_mode)
        before = facts(plan)
        report = probe(users.b, "replace", plan, NEW)
        check(report == "saved", f"{name}: B's save: {report}")
        check(content(plan) == NEW, f"{name}: holds {content(plan)!r}")
        after = facts(plan)
        check(after[:3] == before[:3],
              f"{name}: owner, group, mode {after[:3]} where they were {before[:3]}")
        check((after[3] != before[3]) == renamed,
              f"{name}: {'written in place' if renamed else 'renamed'} where "
              f"{'a rename' if renamed else 'writing in place'} was expected")
        # The owner can still save their own drawing.
        report = probe(owner, "replace", plan, OLD)
        check(report == "saved" and content(plan) == OLD, f"{name}: the owner's next save: {report}")
        check(os.listdir(where) == ["plan.dxf"], f"{name}: left {sorted(os.listdir(where))}")

    # Hard links: both names hold the new bytes, and stay one file.
    where = folder(0o775, group=users.group, parent=base)
    first, second = os.path.join(where, "a.dxf"), os.path.join(where, "b.dxf")
    put(first, OLD, users.a, users.group, 0o664)
    os.link(first, second)
    for user in (users.a, users.b):
        report = probe(user, "replace", first, NEW + user)
        check(report == "saved", f"hard link, {user}: {report}")
        check(content(second) == NEW + user, f"hard link, {user}: the other name holds "
                                             f"{content(second)!r}")
        check(os.stat(first).st_ino == os.stat(second).st_ino, "hard link: the names were parted")


# --- links planted by others -------------------------------------------------------------------

def planted_links(users, base):
    shared = folder(0o1777, parent=base)  # like /tmp
    own = folder(0o755, owner=users.a, group=users.a, parent=base)
    victim = os.path.join(own, "plan.dxf")
    refused = "A link that another user made in a shared folder is not followed"
    rows = [
        # setting, who made the link, expect it followed
        ("1", users.m, False),
        ("1", users.a, True),
        ("0", users.m, True),
    ]
    for setting, planter, followed in rows:
        name = f"protected_symlinks={setting}, link made by {planter}"
        with open("/proc/sys/fs/protected_symlinks", "w") as file:
            file.write(setting)
        put(victim, OLD, users.a, users.a, 0o644)
        link = os.path.join(shared, "plan.dxf")
        as_user(planter, ["ln", "-s", victim, link], check=True)
        shell = as_user(users.a, ["sh", "-c", f"echo shell >> '{link}'"])
        check((shell.returncode == 0) == followed,
              f"{name}: the kernel {'refused' if followed else 'let'} the shell's >>")
        put(victim, OLD, users.a, users.a, 0o644)
        for operation in ("replace", "append"):
            report = probe(users.a, operation, link, NEW)
            if followed:
                check(report == "saved", f"{name}: {operation}: {report}")
            else:
                check(report == f"failed: {refused}: '{link}'", f"{name}: {operation}: {report}")
                check(content(victim) == OLD, f"{name}: {operation}: the victim's file holds "
                                              f"{content(victim)!r}")
            check(os.path.islink(link), f"{name}: {operation}: the link is gone")
        os.remove(link)


# --- two saves in place at once --------------------------------------------------------------

def simultaneous_in_place(users, base, pairs=200):
    where = folder(0o555, parent=base)  # takes no new entries: every save is in place
    plan = os.path.join(where, "plan.dxf")
    put(plan, OLD, users.a, users.a, 0o666)
    first, second = "a" * 90000 + "\n", "b" * 60000 + "\n"
    torn = 0
    for _ in range(pairs):
        workers = [spawn_probe(users.b, "replace", plan, first),
                   spawn_probe(users.a, "replace", plan, second)]
        reports = [worker.communicate()[0].strip() for worker in workers]
        check(reports == ["saved", "saved"], f"in place at once: {reports}")
        torn += content(plan) not in (first, second)
    check(torn == 0, f"in place at once: {torn} of {pairs} pairs left a file that is neither")
    print(f"two saves in place at once: {pairs} pairs, {torn} torn")


# --- the log across kills and crashes ----------------------------------------------------------

LINE = re.compile(r"(\d+) (\d+) x+ (\d+)")


def whole_lines(text, broken=0):
    """The (process, n) of each line, or None when one is torn or the log ends inside one;
    up to `broken` lines may be the start of a line that a kill broke off, which is kept."""
    if text and not text.endswith("\n"):
        return None
    numbered = []
    for line in text.split("\n")[:-1]:
        match = LINE.fullmatch(line)
        if not match or int(match.group(3)) != len(line) - len(match.group(3)) - 1:
            if broken == 0 or not re.fullmatch(r"\d+ \d+ x*( \d*)?", line):
                return None
            broken -= 1
            continue
        numbered.append((match.group(1), match.group(2)))
    return numbered


def killed_appenders(base, wanted=5, most=400):
    """Appenders of 100 kB lines killed at random moments until `wanted` kills broke a line
    off; after each kill the next line must be a whole line of its own, after the broken one."""
    where = folder(0o755, parent=base)
    log = os.path.join(where, "output.txt")
    kills = torn_by_kill = 0
    while torn_by_kill < wanted and kills < most:
        appender = subprocess.Popen([PROBE, "append-lines", log, "1", "1000000", "100000"],
                                    stdout=subprocess.DEVNULL)
        time.sleep(random.uniform(0.002, 0.03))
        appender.send_signal(signal.SIGKILL)
        appender.wait()
        kills += 1
        broken = whole_lines(content(log) or "") is None  # killed before or inside
        torn_by_kill += broken
        after = str(1000 + kills)
        report = subprocess.run([PROBE, "append-lines", log, after, "1"],
                                capture_output=True, text=True).stdout.strip()
        lines = whole_lines(content(log) or "", broken=int(broken))
        check(report == f"saved {after} 0", f"after kill {kills}: {report}")
        if not check(lines is not None and lines[-1] == (after, "0"),
                     f"after kill {kills}: the log's lines are not whole: "
                     f"{(content(log) or '')[-80:]!r}"):
            break
        os.truncate(log, 0)
    check(torn_by_kill > 0, f"none of {kills} kills broke off a line: the case was not made")
    print(f"killed appenders: {kills} kills, {torn_by_kill} broke a line off, each made whole")


def broken_off_lines(base):
    """A log ending inside a line (the user's, or one a kill broke off) keeps it and gets a line
    end in front of the new line; the NUL bytes of a write whose pages a crash lost are cut off."""
    where = folder(0o755, parent=base)
    log = os.path.join(where, "output.txt")
    whole = "Lat: 1.0, Lon: 2.0 -> X: 3.000, Y: 4.000\n"
    line = "Lat: 5.0, Lon: 6.0 -> X: 7.000, Y: 8.000\n"
    rows = [
        # what the log holds, append-only, what it holds after the append
        (whole + "Lat: 38.2, Lo", False, whole + "Lat: 38.2, Lo\n" + line),
        ("Sheet 4 checked by AB", False, "Sheet 4 checked by AB\n" + line),
        (whole + "Lat: 38.2, Lo" + "\0" * 20, False, whole + "Lat: 38.2, Lo\n" + line),
        (whole + "\0" * 20, False, whole + line),
        (whole + "Lat: 38.2, Lo", True, whole + "Lat: 38.2, Lo\n" + line),
        (whole, True, whole + line),
    ]
    for held, append_only, expected in rows:
        with open(log, "w", newline="") as file:
            file.write(held)
        if append_only:
            subprocess.run(["chattr", "+a", log], check=True)
        report = subprocess.run([PROBE, "append", log, line], capture_output=True,
                                text=True).stdout.strip()
        subprocess.run(["chattr", "-a", log], check=True)
        check(report == "saved" and content(log) == expected,
              f"log ending in {held[-14:]!r}{' (append-only)' if append_only else ''}: "
              f"{report}, holds {content(log)!r}")


def new_log_through_a_dangling_link(base):
    where = folder(0o755, parent=base)
    real = os.path.join(where, "real")
    os.mkdir(real)
    link = os.path.join(where, "output.txt")
    os.symlink("real/output.txt", link)
    trace = os.path.join(base, "fsync.trace")
    subprocess.run(["strace", "-qq", "-f", "-y", "-o", trace, "-e", "trace=fsync", PROBE,
                    "append", link, "a line\n"], check=True, capture_output=True,
                   env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))  # none under a tracer
    with open(trace) as file:
        synced = re.findall(r"fsync\(\d+<([^>]*)>\)", file.read())
    check(content(os.path.join(real, "output.txt")) == "a line\n", "new log through a link: "
                                                                    "not made at the link's end")
    check(real in synced and where not in synced,
          f"new log through a link: synced {synced}, not the folder of the new entry {real}")


def append_only_log_on_a_full_disk(base):
    where = tempfile.mkdtemp(prefix="full-", dir=base)
    done = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", where],
                          capture_output=True, text=True)
    if done.returncode != 0:
        print(f"append-only log on a full disk: not run, no tmpfs: {done.stderr.strip()}")
        return
    try:
        log = os.path.join(where, "output.txt")
        whole = "z" * 4095 + "\n"  # a full page: on a full disk not one byte more fits
        with open(log, "w") as file:
            file.write(whole)
        subprocess.run(["chattr", "+a", log], check=True)
        filler = os.path.join(where, ".filler")
        descriptor = os.open(filler, os.O_WRONLY | os.O_CREAT, 0o644)
        try:
            while os.write(descriptor, b"f" * 512) > 0:
                pass
        except OSError:
            pass
        os.close(descriptor)
        line = "y" * 9000 + "\n"  # more than the log's last page has room for
        no_space = os.strerror(28)
        rows = [
            # free bytes, what the report adds
            (0, ""),
            (4096, " (and the incomplete line could not be removed from the log)"),
        ]
        for free, added in rows:
            os.truncate(filler, max(0, os.path.getsize(filler) - free))
            report = subprocess.run([PROBE, "append", log, line], capture_output=True,
                                    text=True).stdout.strip()
            check(report == f"failed: {no_space}{added}: '{log}'",
                  f"append-only log, full disk, {free} bytes free: {report}")
            if not added:
                check(content(log) == whole, f"append-only log, full disk: holds "
                                             f"{content(log)[-40:]!r}")
        subprocess.run(["chattr", "-a", log])
    finally:
        subprocess.run(["umount", "-l", where])
        os.rmdir(where)


def main():
    global PROBE
    if os.geteuid() != 0:
        print("skipped: needs root to make users and groups, sticky folders and fs.protected_symlinks")
        return 0
    for tool in ("useradd", "groupadd", "setpriv", "strace", "chattr"):
        if shutil.which(tool) is None:
            print(f"skipped: {tool} is not installed")
            return 0
    base = tempfile.mkdtemp(prefix="shared-folders-")
    os.chmod(base, 0o755)
    PROBE = os.path.join(base, "save_probe")  # a copy the test's users can run
    shutil.copy2(sys.argv[1], PROBE)
    with open("/proc/sys/fs/protected_symlinks") as file:
        setting = file.read().strip()
    try:
        with Users() as users:
            colleague_saves(users, base)
            planted_links(users, base)
            simultaneous_in_place(users, base)
        killed_appenders(base)
        broken_off_lines(base)
        new_log_through_a_dangling_link(base)
        append_only_log_on_a_full_disk(base)
    finally:
        with open("/proc/sys/fs/protected_symlinks", "w") as file:
            file.write(setting)
        shutil.rmtree(base, ignore_errors=True)
    return verdict(problems)


if __name__ == "__main__":
    sys.exit(main())
