#!/usr/bin/python3
"""Saves on the file systems people save drawings to, each mounted for real by the test.

    other_file_systems.py <save_probe>

FAT32 (fusefat) and exFAT (exfat-fuse, on a loop device) mounted as a desktop mounts a stick
(uid=, gid=, umask=), NTFS through ntfs-3g, and sshfs to an OpenSSH server that the test
starts itself on 127.0.0.1 (its own host key, configuration and port; stopped by its process
id), once with the server's posix-rename extension and once without it (sftp-server -P
posix-rename), where a rename onto an existing name is refused. On each: a new file, a
replace, a replace killed by strace's fault injection at each of its writes, renames and
removals, kills at random moments, a read-only file, a crash leftover removed by the next save
of each kind, and a save and a log under a file-size limit (prlimit, the probe left to its own
handling of SIGXFSZ). On a local folder first, where strace refuses the unnamed temporary
file: a dead writer's leftover removed by the next replace, append and save in place, a
running save's left alone. Needs root, /dev/fuse and the tools; skips with the reason
otherwise.
Each check names what broke; the figures per file system are printed, the last line sums up.
"""

import contextlib
import os
import random
import shutil
import signal
import socket
import stat
import subprocess
import sys
import tempfile
import time

from file_text import content
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from verdict import verdict

OLD = "old drawing\n" * 2000            # 24 kB
NEW = "the new drawing, longer\n" * 200000  # 4.8 MB: the writes take a moment
LINE = "Lat: 5.0, Lon: 6.0 -> X: 7.000, Y: 8.000\n"
problems = []


def check(condition, what):
    if not condition:
        problems.append(what)
    return condition


# LeakSanitizer can't work under a tracer: a sanitizer build's probe runs without it here.
NO_LEAK_CHECK = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")


def run(*command, **options):
    return subprocess.run(list(command), capture_output=True, text=True, **options)


def put(path, text):
    with contextlib.suppress(FileNotFoundError):
        os.remove(path)  # fusefat ignores O_TRUNC, and rewriting a file fails there
    with open(path, "w", newline="") as file:
        file.write(text)


def leftovers(folder):
    return sorted(n for n in os.listdir(folder) if ".sheet-tools-" in n)


# --- the mounts ------------------------------------------------------------------------------

@contextlib.contextmanager
def fat_image(work, kind):
    image = os.path.join(work, f"{kind}.img")
    mount = os.path.join(work, kind)
    os.mkdir(mount)
    with open(image, "wb") as file:
        file.truncate(96 << 20)
    desktop = "uid=1000,gid=1000,umask=022"
    loop = None
    if kind == "fat32":
        run("mkfs.vfat", "-F", "32", image, check=True)
        done = run("fusefat", "-o", f"rw+,{desktop}", image, mount)
    elif kind == "exfat":
        run("mkfs.exfat", image, check=True)
        loop = run("losetup", "-f", "--show", image, check=True).stdout.strip()
        done = run("mount.exfat-fuse", "-o", desktop, loop, mount)
    else:
        run("mkntfs", "-F", "-Q", image, check=True)
        done = run("ntfs-3g", image, mount)
    try:
        if done.returncode != 0:
            yield None, f"{kind} did not mount: {done.stderr.strip()[-200:]}"
        else:
            yield {"folder": mount, "server": None}, None
    finally:
        if done.returncode == 0:
            run("fusermount", "-u", mount)
            time.sleep(0.2)
        if loop:
            run("losetup", "-d", loop)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


@contextlib.contextmanager
def sshfs_mount(work, name, posix_rename):
    """sshfs onto a folder of this machine through an sshd of the test's own."""
    base = os.path.join(work, name)
    served, mount, keys = (os.path.join(base, n) for n in ("served", "mount", "keys"))
    for folder in (served, mount, keys):
        os.makedirs(folder)
    for key in ("host", "client"):
        run("ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", os.path.join(keys, key),
            check=True)
    shutil.copy(os.path.join(keys, "client.pub"), os.path.join(keys, "authorized"))
    port = free_port()
    sftp = "/usr/lib/openssh/sftp-server" + ("" if posix_rename else " -P posix-rename")
    config = os.path.join(keys, "sshd_config")
    with open(config, "w") as file:
        file.write(f"Port {port}\nListenAddress 127.0.0.1\nHostKey {keys}/host\n"
                   f"PidFile {keys}/sshd.pid\nAuthorizedKeysFile {keys}/authorized\n"
                   "StrictModes no\nPasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                   "PermitRootLogin prohibit-password\nUsePAM no\n"
                   f"Subsystem sftp {sftp}\n")
    os.makedirs("/run/sshd", exist_ok=True)  # the server's privilege separation folder
    server = subprocess.Popen(["/usr/sbin/sshd", "-D", "-e", "-f", config],
                              stderr=subprocess.DEVNULL)
    mounted = False
    try:
        for _ in range(50):
            with socket.socket() as client:
                if client.connect_ex(("127.0.0.1", port)) == 0:
                    break
            time.sleep(0.1)
        done = run("sshfs", f"root@127.0.0.1:{served}", mount, "-o",
                   f"port={port},IdentityFile={keys}/client,StrictHostKeyChecking=no,"
                   "UserKnownHostsFile=/dev/null,BatchMode=yes,LogLevel=ERROR")
        mounted = done.returncode == 0
        if not mounted:
            yield None, f"sshfs did not mount: {done.stderr.strip()[-200:]}"
        else:
            yield {"folder": mount, "server": served}, None
    finally:
        if mounted:
            run("fusermount", "-u", mount)
        server.send_signal(signal.SIGTERM)
        server.wait()


SYSTEMS = [
    # name, mount, tools it needs
    ("FAT32 (fusefat)", lambda w: fat_image(w, "fat32"), ["fusefat", "mkfs.vfat"]),
    ("exFAT (exfat-fuse)", lambda w: fat_image(w, "exfat"),
     ["mount.exfat-fuse", "mkfs.exfat", "losetup"]),
    ("NTFS (ntfs-3g)", lambda w: fat_image(w, "ntfs"), ["ntfs-3g", "mkntfs"]),
    ("sshfs", lambda w: sshfs_mount(w, "sshfs", True), ["sshfs", "ssh-keygen"]),
    ("sshfs, no posix-rename", lambda w: sshfs_mount(w, "sshfs-plain", False),
     ["sshfs", "ssh-keygen"]),
]


# --- the cases -------------------------------------------------------------------------------

def probe(operation, path, text, limit=None, inject=None):
    """One save by the probe; the new drawing's bytes go through a file."""
    if text == NEW:
        operation, text = "replace-from", NEW_FILE
    command = [PROBE, operation, path, text]
    if inject:
        command = ["strace", "-f", "-qq", "-o", "/dev/null", "-e", f"inject={inject}"] + command
    if limit:
        command = ["prlimit", f"--fsize={limit}"] + command
    return run(*command, env=NO_LEAK_CHECK).stdout.strip()


def new_and_replace(name, folder, figures):
    plan = os.path.join(folder, "new.dxf")
    check(probe("replace", plan, OLD) == "saved" and content(plan) == OLD,
          f"{name}: a new file: holds {len(content(plan) or '')} bytes")
    report = probe("replace", plan, NEW)
    check(report == "saved" and content(plan) == NEW, f"{name}: replace: {report}")
    check(not leftovers(folder), f"{name}: replace left {leftovers(folder)}")
    check(hidden_mark(plan) is not True, f"{name}: the saved file is hidden")


def summary(held):
    return "no file" if held is None else f"{len(held)} bytes"


def after_kill(folder, plan, outcomes):
    """Counts what a killed replace left at `plan`; whether that is the old or the new bytes."""
    held = content(plan)
    prefix = os.path.basename(plan) + "."
    aside = [n for n in leftovers(folder) if n.startswith(prefix)]
    if held is None and aside and content(os.path.join(folder, aside[0])) == OLD:
        # Killed between moving the old file aside and renaming the new one in: the next
        # save into the folder gives the old bytes their name back.
        outcomes["old, moved aside"] = outcomes.get("old, moved aside", 0) + 1
        probe("append", os.path.join(folder, "output.txt"), LINE)
        held = content(plan)
    kind = "old" if held == OLD else "new" if held == NEW else "torn"
    outcomes[kind] += 1
    return kind != "torn"


def killed_at_each_call(name, folder, figures):
    """Killed at each write, rename and removal of a replace: old bytes or new, never a mix."""
    plan = os.path.join(folder, "killed.dxf")
    outcomes = {"old": 0, "new": 0, "torn": 0}
    for call in ("pwrite64", "rename", "unlink"):
        for when in (1, 2, 3):
            put(plan, OLD)
            probe("replace", plan, NEW, inject=f"{call}:signal=SIGKILL:when={when}")
            check(after_kill(folder, plan, outcomes), f"{name}: killed at {call} #{when}: "
                                                      f"holds {summary(content(plan))}")
    figures["killed at a call"] = outcomes


def killed_at_random(name, folder, figures, kills=12):
    plan = os.path.join(folder, "random.dxf")
    outcomes = {"old": 0, "new": 0, "torn": 0}
    for _ in range(kills):
        put(plan, OLD)
        saver = subprocess.Popen([PROBE, "replace-from", plan, NEW_FILE],
                                 stdout=subprocess.DEVNULL)
        time.sleep(random.uniform(0.0, 0.08))
        saver.send_signal(signal.SIGKILL)
        saver.wait()
        check(after_kill(folder, plan, outcomes),
              f"{name}: killed at random: holds {summary(content(plan))}")
    figures["killed at random"] = outcomes
    figures["leftovers after the kills"] = len(leftovers(folder))


def read_only(name, folder, server, figures):
    plan = os.path.join(folder, "read-only.dxf")
    put(plan, OLD)
    try:
        os.chmod(os.path.join(server, "read-only.dxf") if server else plan, 0o444)
    except OSError:
        pass
    if stat.S_IMODE(os.stat(plan).st_mode) & 0o222:
        figures["read-only file"] = "the file system keeps no read-only mode"
        return
    report = probe("replace", plan, NEW)
    check(report == f"failed: The file is read-only: '{plan}'" and content(plan) == OLD,
          f"{name}: read-only file: {report}, holds {len(content(plan) or '')} bytes")
    figures["read-only file"] = "refused, old bytes kept" if content(plan) == OLD else "replaced"


def hidden_mark(path):
    """NTFS's hidden attribute as ntfs-3g shows it, or None where there is none to see."""
    try:
        return bool(os.getxattr(path, "system.ntfs_attrib_be")[3] & 0x2)
    except OSError:
        return None


def leftover_removed(name, folder, figures):
    """A replace killed after its temporary file got its name leaves it; the next save of
    each kind removes it, as its writer is gone."""
    removed = []
    for kind in ("replace", "append"):
        plan = os.path.join(folder, "leftover.dxf")
        put(plan, OLD)
        # Killed while the new bytes are written, or while they are synced.
        call = "pwrite64" if kind == "replace" else "fsync"
        probe("replace", plan, NEW, inject=f"{call}:signal=SIGKILL:when=1")
        left = leftovers(folder)
        if not left:
            figures["leftover"] = "none left by a kill (the file system names no temporary)"
            return
        hidden = hidden_mark(os.path.join(folder, left[0]))
        if hidden is not None and call == "pwrite64":
            figures["leftover hidden"] = hidden
            check(hidden, f"{name}: the leftover {left[0]} is not hidden")
        other = os.path.join(folder, "other.dxf" if kind == "replace" else "output.txt")
        probe(kind, other, LINE)
        gone = not any(n in os.listdir(folder) for n in left)
        removed.append(f"{kind}: {'removed' if gone else 'kept'}")
        check(gone, f"{name}: a dead writer's {left} survived the next {kind}")
    figures["leftover of a dead writer"] = ", ".join(removed)


def size_limit(name, folder, figures):
    """Under a file-size limit the probe (which ignores SIGXFSZ as the programs do, the test
    does not) reports the failure and keeps the old bytes and a whole log."""
    plan, log = os.path.join(folder, "limited.dxf"), os.path.join(folder, "limited.txt")
    put(plan, OLD)
    put(log, LINE)
    report = probe("replace", plan, NEW, limit=len(OLD) + 4096)
    too_large = os.strerror(27)
    check(report == f"failed: {too_large}: '{plan}'" and content(plan) == OLD,
          f"{name}: replace under a size limit: {report}")
    report = probe("append", log, "x" * 9000 + "\n", limit=len(LINE) + 4096)
    check(report == f"failed: {too_large}: '{log}'" and content(log) == LINE,
          f"{name}: log under a size limit: {report}, holds {len(content(log) or '')} bytes")
    check(not leftovers(folder), f"{name}: the size limit left {leftovers(folder)}")
    figures["size limit"] = "refused, old bytes and whole log kept" if content(plan) == OLD \
        and content(log) == LINE else "broken"


def in_place_under_a_size_limit(work):
    """A hard-linked drawing is written in place: under a limit its growth is cut off again."""
    folder = tempfile.mkdtemp(dir=work)
    plan = os.path.join(folder, "linked.dxf")
    put(plan, OLD)
    os.link(plan, os.path.join(folder, "other-name.dxf"))
    report = probe("replace", plan, NEW, limit=len(OLD) + 4096)
    check(report == f"failed: {os.strerror(27)}: '{plan}'" and content(plan) == OLD,
          f"hard-linked drawing under a size limit: {report}, holds {len(content(plan))} bytes")


def local_leftovers(work):
    """On a local folder, with unnamed temporary files refused by strace's fault injection (as
    a FUSE file system refuses them) and the writer killed once its temporary file has a name:
    the next save of each kind removes that leftover; a writer held alive keeps its own."""
    folder = tempfile.mkdtemp(dir=work)
    plan = os.path.join(folder, "plan.dxf")
    linked = os.path.join(folder, "linked.dxf")
    put(linked, OLD)
    os.link(linked, os.path.join(folder, "linked-too.dxf"))
    # Only calls naming the folder (O_TMPFILE's open) or the drawing (its metadata read for
    # the new file) are faulted.
    faults = ["strace", "-f", "-qq", "-o", "/dev/null", "-P", folder, "-P", plan,
              "-e", "inject=openat:error=EOPNOTSUPP"]
    removed = []
    for kind, target, text in [("replace", os.path.join(folder, "other.dxf"), OLD),
                               ("append", os.path.join(folder, "output.txt"), LINE),
                               ("in place", linked, NEW)]:
        put(plan, OLD)
        run(*faults, "-e", "inject=listxattr:signal=SIGKILL", PROBE, "replace", plan, NEW[:99],
            env=NO_LEAK_CHECK)
        left = leftovers(folder)
        if not check(left, f"local folder: the killed writer left no temporary file ({kind})"):
            return "local folder: no leftover made"
        probe("append" if kind == "append" else "replace", target, text)
        check(not leftovers(folder), f"local folder: {left} survived the next {kind}")
        removed.append(kind)
    put(plan, OLD)
    alive = subprocess.Popen(faults + ["-e", "inject=listxattr:delay_enter=1500000", PROBE,
                                       "replace", plan, NEW[:99]],
                             stdout=subprocess.PIPE, text=True, env=NO_LEAK_CHECK)
    time.sleep(0.7)
    running = leftovers(folder)
    probe("append", os.path.join(folder, "output.txt"), LINE)
    check(running and leftovers(folder) == running,
          f"local folder: a running save's {running} became {leftovers(folder)}")
    report = alive.communicate()[0].strip()
    check(report.startswith("saved") or "not yet safe" in report,
          f"local folder: the running save reported {report!r}")
    check(content(plan) == NEW[:99], "local folder: the running save's bytes are not in place")
    return (f"local folder, a dead writer's leftover: removed by the next {', '.join(removed)};"
            " a running save's kept")


def main():
    global PROBE, NEW_FILE
    if os.geteuid() != 0:
        print("skipped: needs root to mount file systems and start sshd")
        return 0
    for tool in ("strace", "prlimit"):
        if shutil.which(tool) is None:
            print(f"skipped: {tool} is not installed")
            return 0
    work = tempfile.mkdtemp(prefix="file-systems-")
    PROBE = os.path.join(work, "save_probe")
    shutil.copy2(sys.argv[1], PROBE)
    NEW_FILE = os.path.join(work, "new.dxf")
    put(NEW_FILE, NEW)
    tried, local = 0, ""
    try:
        in_place_under_a_size_limit(work)
        local = local_leftovers(work)  # printed after the verdict on skipping, which is first
        systems = SYSTEMS
        if not os.path.exists("/dev/fuse") or shutil.which("fusermount") is None:
            lacking = "/dev/fuse" if not os.path.exists("/dev/fuse") else "fusermount"
            if not problems:
                print(f"skipped: this machine has no {lacking} (FUSE), so no FAT, exFAT, NTFS "
                      f"or sshfs mount can be made (the local cases passed)\n{local}")
                return 0
            print(f"no {lacking}: the FUSE and sshfs mounts were not made")
            systems = []
        for name, mount, tools in systems:
            missing = [t for t in tools if shutil.which(t) is None]
            if name.startswith("sshfs") and not os.path.exists("/usr/sbin/sshd"):
                missing.append("sshd")
            if missing:
                print(f"{name}: not run, {', '.join(missing)} missing")
                continue
            with mount(work) as (where, failure):
                if where is None:
                    print(f"{name}: not run, {failure}")
                    continue
                tried += 1
                folder, figures = where["folder"], {}
                new_and_replace(name, folder, figures)
                killed_at_each_call(name, folder, figures)
                killed_at_random(name, folder, figures)
                read_only(name, folder, where["server"], figures)
                leftover_removed(name, folder, figures)
                size_limit(name, folder, figures)
                print(f"{name}: " + "; ".join(f"{k}: {v}" for k, v in figures.items()))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if tried == 0 and not problems:
        print(f"skipped: none of the file systems could be mounted here (the local cases "
              f"passed)\n{local}")
        return 0
    print(local)
    return verdict(problems)


if __name__ == "__main__":
    sys.exit(main())
