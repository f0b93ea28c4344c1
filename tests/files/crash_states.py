#!/usr/bin/python3
"""Every state a power cut may leave in the middle of a save, checked against the promise.

    crash_states.py <save_probe>

Each kind of save is traced once (strace -f -y -xx) and its calls are turned into persistence
steps: the data of each page written, each change of a file's size, each folder entry made,
renamed or removed. Until an fsync of the file (or of the folder, for entries) has returned,
a step may or may not have reached the disk, each page and size on its own, folder entries in
their order; a completed fsync makes all that came before it durable. At every point of the
trace, every combination of steps that may have reached the disk is a state a power cut may
leave, and each must keep the promise: a drawing holds its old bytes or the complete new ones
(a new one is missing or complete), and once the save has reported success, the new ones. A
log may hold a line broken off, never reported saved; the next append must put its line on a
line of its own (cutting off only the zeros of lost pages), so each state of the log is written
to a real file and a real next append must leave the earlier lines, perhaps the start of the
broken-off one, then the new one whole and last, and, once the first append has reported
success, the first line too.

The same check on the same saves with their fsyncs made to do nothing (strace's injection of
a return value) must fail: that shows the check can see what the fsyncs prevent.
"""

import itertools
import os
import re
import shutil
import subprocess
import sys
import tempfile

PAGE = 4096
OLD = "old content of the drawing, line by line\n" * 30          # a little over a page
NEW = "new content of the drawing, longer than the old one\n" * 120  # a little over 6 pages
# A whole page of earlier lines but for 20 bytes: the new line crosses into the next page.
LOG_OLD = "".join(f"{n} {'x' * 30} {n}\n" for n in range(0, 200))[:PAGE - 20]
LOG_OLD = LOG_OLD[:LOG_OLD.rfind("\n") + 1]
LOG_OLD += "y" * (PAGE - 20 - len(LOG_OLD) - 1) + "\n"
LINE = "Lat: 38.2, Lon: -84.87 -> X: 5174120.019, Y: 3961711.452\n"
NEXT = "Lat: 1.0, Lon: 2.0 -> X: 3.000, Y: 4.000\n"
CALLS = "openat,open,creat,write,pwrite64,ftruncate,fsync,fdatasync,linkat,rename,renameat," \
        "renameat2,unlink,unlinkat,close,getppid"
CALL = re.compile(r"^(?:\d+ +)?(\w+)\((.*)\) += (-?\d+)(?:<([^>]*)>)?(.*)$")


def unescape(text):
    return bytes(int(h, 16) for h in re.findall(r"\\x([0-9a-f]{2})", text))


def strings(arguments):
    return [unescape(s) for s in re.findall(r'"((?:\\x[0-9a-f]{2})*)"', arguments)]


def fd_of(argument):
    match = re.match(r"\s*(\d+)", argument)
    return int(match.group(1)) if match else None


class Inode:
    def __init__(self, content=b""):
        self.base = bytearray(content)  # durable bytes
        self.base_size = len(content)
        self.pending = []  # steps not yet durable: ("data", offset, bytes) or ("size", n)

    def view(self, steps):
        data, size = bytearray(self.base), self.base_size
        for step in steps:
            if step[0] == "data":
                _, offset, chunk = step
                if len(data) < offset + len(chunk):
                    data.extend(b"\0" * (offset + len(chunk) - len(data)))
                data[offset:offset + len(chunk)] = chunk
            else:
                size = step[1]
                del data[size:]
        return bytes(data[:size]) + b"\0" * max(0, size - len(data))

    def volatile_size(self):
        return len(self.view(self.pending))

    def write(self, offset, chunk):
        end = offset + len(chunk)
        grows = end > self.volatile_size()
        position = offset
        while position < end:
            page_end = min(end, (position // PAGE + 1) * PAGE)
            self.pending.append(("data", position, chunk[position - offset:page_end - offset]))
            position = page_end
        if grows:
            self.pending.append(("size", end))

    def sync(self):
        content = self.view(self.pending)
        self.base, self.base_size, self.pending = bytearray(content), len(content), []

    def states(self):
        for chosen in itertools.product([False, True], repeat=len(self.pending)):
            yield self.view([s for s, keep in zip(self.pending, chosen) if keep])


class Disk:
    """Files by inode, and one folder's entries: durable, and the renames still pending."""

    def __init__(self, files):
        """`files`: the folder's files before the save, by name, all durable."""
        self.inodes = {name: Inode(content) for name, content in files.items()}
        self.entries = {name: name for name in files}
        self.pending_entries = []

    def names(self, with_pending):
        entries = dict(self.entries)
        for operation in self.pending_entries[:with_pending]:
            operation(entries)
        return entries

    def volatile(self):
        return self.names(len(self.pending_entries))

    def entry(self, operation):
        self.pending_entries.append(operation)

    def sync_folder(self):
        self.entries, self.pending_entries = self.volatile(), []

    def crash_states(self, target):
        """What the target may hold after a power cut now: bytes, or None for no file."""
        seen = set()
        for kept in range(len(self.pending_entries) + 1):
            inode = self.names(kept).get(target)
            if inode is None:
                seen.add(None)
                continue
            seen.update(self.inodes[inode].states())
        return seen


def replay(trace, folder, files, target):
    """Yields (done, states) at every point of the save: whether the save has reported
    success (its last call returned), and what the target may hold after a power cut."""
    disk = Disk(files)
    descriptors, unnamed = {}, 0
    inside = False
    lines = [line for line in trace if CALL.match(line)]
    calls = [CALL.match(line).groups() for line in lines]
    fences = [i for i, call in enumerate(calls) if call[0] == "getppid"]
    start, end = fences[0], fences[1]
    for i, (name, arguments, result, result_path, rest) in enumerate(calls):
        if i <= start or i >= end:
            continue
        inside = True
        failed = int(result) < 0
        injected = "INJECTED" in rest
        if name in ("openat", "open") and not failed:
            path = (unescape(result_path) if result_path else b"").decode(errors="replace")
            flags = arguments
            if "O_TMPFILE" in flags:
                unnamed += 1
                key = f"#unnamed{unnamed}"
                disk.inodes[key] = Inode()
            elif "O_DIRECTORY" in flags or path == folder:
                key = "/folder"
            else:
                base = os.path.basename(path)
                key = disk.volatile().get(base)
                if key is None:  # made by this open
                    key = base
                    disk.inodes[key] = Inode()
                    disk.entry(lambda entries, n=base: entries.__setitem__(n, n))
            descriptors[int(result)] = (key, "O_APPEND" in flags)
        elif name in ("pwrite64", "write") and int(result) > 0:
            key, appending = descriptors[fd_of(arguments)]
            chunk = strings(arguments)[0][:int(result)]
            offset = int(arguments.rsplit(",", 1)[1]) if name == "pwrite64" else None
            inode = disk.inodes[key]
            if appending or offset is None:
                offset = inode.volatile_size()
            inode.write(offset, chunk)
        elif name == "ftruncate" and not failed and not injected:
            key, _ = descriptors[fd_of(arguments)]
            disk.inodes[key].pending.append(("size", int(arguments.rsplit(",", 1)[1])))
        elif name in ("fsync", "fdatasync") and not failed and not injected:
            key, _ = descriptors[fd_of(arguments)]
            if key == "/folder":
                disk.sync_folder()
            else:
                disk.inodes[key].sync()
        elif name == "linkat" and not failed:
            source, destination = [s.decode() for s in strings(arguments)[:2]]
            key, _ = descriptors[int(source.rsplit("/", 1)[1])]
            base = os.path.basename(destination)
            disk.entry(lambda entries, n=base, k=key: entries.__setitem__(n, k))
        elif name.startswith("rename") and not failed:
            source, destination = [os.path.basename(s.decode()) for s in strings(arguments)[:2]]

            def rename(entries, s=source, d=destination):
                entries[d] = entries.pop(s)
            disk.entry(rename)
        elif name.startswith("unlink") and not failed:
            base = os.path.basename(strings(arguments)[0].decode())
            disk.entry(lambda entries, n=base: entries.pop(n, None))
        elif name == "close" and not failed:
            descriptors.pop(fd_of(arguments), None)
        yield False, disk.crash_states(target)
    if inside:
        yield True, disk.crash_states(target)


def untraceable_leaks():
    """The environment for a traced probe: LeakSanitizer can't work under a tracer, and in a
    sanitized build it would end the probe."""
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    return env


def traced(probe, folder, operation, target, content, skip_fsyncs):
    trace = os.path.join(folder + ".trace")
    command = ["strace", "-qq", "-f", "-y", "-xx", "-s", "10000000", "-o", trace,
               "-e", f"trace={CALLS}"]
    if skip_fsyncs:
        command += ["-e", "inject=fsync,fdatasync:retval=0"]
    done = subprocess.run(command + [probe, operation, target, content], capture_output=True,
                          text=True, env=untraceable_leaks())
    with open(trace) as file:
        lines = file.readlines()
    os.remove(trace)
    return done.stdout.strip(), lines


def next_append(probe, scratch, state):
    log = os.path.join(scratch, "output.txt")
    with open(log, "wb") as file:
        file.write(state or b"")
    report = subprocess.run([probe, "append", log, NEXT], capture_output=True,
                            text=True).stdout.strip()
    with open(log, "rb") as file:
        return report, file.read()


KINDS = [
    # name, operation, old content (None: no file), new content
    ("replace an existing drawing", "replace", OLD, NEW),
    ("make a new drawing", "replace", None, NEW),
    ("append a line across a page boundary", "append", LOG_OLD, LINE),
    ("start a new log", "append", None, LINE),
]


def check_kind(probe, kind, skip_fsyncs):
    name, operation, old, new = kind
    work = tempfile.mkdtemp(prefix="crash-states-")
    folder, scratch = os.path.join(work, "d"), os.path.join(work, "scratch")
    os.mkdir(folder)
    os.mkdir(scratch)
    try:
        base = "output.txt" if operation == "append" else "plan.dxf"
        target = os.path.join(folder, base)
        if old is not None:
            with open(target, "w") as file:
                file.write(old)
        report, trace = traced(probe, folder, operation, target, new, skip_fsyncs)
        if report != "saved":
            return 0, [f"{name}: the traced save reported {report!r}"]
        old_bytes = None if old is None else old.encode()
        new_bytes = (old or "").encode() + new.encode() if operation == "append" else new.encode()
        problems, count, tried = [], 0, {}
        files = {} if old_bytes is None else {base: old_bytes}
        for done, states in replay(trace, folder, files, base):
            for state in states:
                count += 1
                allowed = {new_bytes} if done else {old_bytes, new_bytes}
                if operation == "replace" and state not in allowed:
                    problems.append(f"{name}: a power cut {'after' if done else 'during'} the "
                                    f"save may leave {summary(state)}")
                if operation == "append":
                    if state not in tried:
                        tried[state] = next_append(probe, scratch, state)
                    report, after = tried[state]
                    whole = {new_bytes + NEXT.encode()}
                    if not done:
                        whole.add((old_bytes or b"") + NEXT.encode())
                        # A start of the line without lost pages is kept, on a line of its own.
                        whole.update((old_bytes or b"") + new.encode()[:n] + b"\n" + NEXT.encode()
                                     for n in range(1, len(new.encode()) - 1))
                    if report != "saved" or after not in whole:
                        problems.append(f"{name}: after a power cut {'after' if done else 'during'}"
                                        f" the append, the next one leaves {summary(after)}")
        return count, sorted(set(problems))
    finally:
        shutil.rmtree(work)


def summary(state):
    if state is None:
        return "no file"
    text = state.decode(errors="replace")
    return f"{len(state)} bytes ending {text[-30:]!r}"


def main():
    probe = sys.argv[1]
    if shutil.which("strace") is None:
        print("skipped: strace is not installed")
        return 0
    failed = False
    for kind in KINDS:
        count, problems = check_kind(probe, kind, skip_fsyncs=False)
        print(f"{kind[0]}: {count} states after a power cut, {len(problems)} broke the promise")
        for problem in problems[:5]:
            print("  " + problem)
        failed |= bool(problems) or count == 0
    # The control: the same saves with fsyncs that do nothing must be caught.
    caught = 0
    for kind in KINDS:
        count, problems = check_kind(probe, kind, skip_fsyncs=True)
        caught += bool(problems)
        print(f"control, fsyncs skipped, {kind[0]}: {count} states, {len(problems)} caught")
    if caught == 0:
        print("the check did not catch saves whose fsyncs did nothing")
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
