#!/usr/bin/python3
"""What the Orca screen reader says for the four programs, driven by real key presses.

Usage: hear_programs.py FRAMEWRIGHT SPLITMASK RECTWRIGHT POINTSHIFT
           one scenario per program: every step must be heard as the table below says
       hear_programs.py --rounds N FRAMEWRIGHT SPLITMASK RECTWRIGHT POINTSHIFT
           each program's dialog and box N times over; prints the rounds that fell silent

Each program runs on a private desktop (tests/support/with_atspi.sh, then orca_session.sh)
with Orca listening. Keys go through the X server to the focused window (xdotool), and what
Orca sends to speech is read from its debug log once the log has gone quiet after each key.
Orca runs as a user of its own, made here when run as root, as it refuses to start beside
another Orca of the same user. Exits 77 (skipped) where the machine lacks what the run needs.
"""
import os
import pwd
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.normpath(os.path.join(HERE, "..", ".."))
# The scripts a run uses, as paths in the source tree (with_atspi.sh finds its helper by its
# own place in the tree).
SCRIPTS = ["tests/support/with_atspi.sh", "scripts/lib/x_display.sh", "tests/orca/orca_session.sh",
           "tests/orca/hear_programs.py", "tests/orca/line_buffered_orca.py"]
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\{'established'", re.S)
# Orca's echo of the key itself, which is no sign that the window was heard.
KEY_ECHO = {"tab", "enter", "return", "shift", "left shift", "right shift", "space"}
# In a table below: anything at all but key echo must be heard, so the step is not silent.
SOMETHING = "<something>"
# Never to be heard: the selection of a field being left, read out as it is unselected. (Text
# typed over a selection unselects it, which later Orcas say: that is no fault.)
NEVER = ["Text unselected."]


def sheet_dialog_round(form, work, number=0):
    """From the button that opens a sheet form's dialog: the dialog with a path typed, the
    saved box, and back to that button."""
    typed = os.path.join(work, form["typed"](number))
    return [
        ("Return", [form["dialog"]]),
        ("type:" + typed, []),
        ("Return", [SOMETHING]),
        ("shift+Tab", [form["destination"] + " text", typed + " selected"]),
        ("Return", form["saved"] + [form["saved_text"](typed), "OK push button"]),
        ("Return", [SOMETHING]),
        ("Tab", [form["browse"] + " push button"]),
    ]


def sheet_steps(form, work):
    """A sheet form's scenario: each field at start and on Tab, the buttons and the link, the
    destination's dialog and the saved box, then a bad number's box and the field it returns
    to, each heard whole."""
    rows = list(zip(form["labels"], form["defaults"]))
    steps = [("start", [form["title"] + " frame", rows[0][0] + " text", rows[0][1] + "."])]
    steps += [("Tab", [label + " text", value + " selected"]) for label, value in rows[1:]]
    steps += [
        ("Tab", [form["destination"] + " text"]),
        ("Tab", [form["browse"] + " push button"]),
        ("Tab", [form["generate"] + " push button"]),
        ("Tab", ["sheettools.example.com link"]),
        ("shift+Tab", [form["generate"] + " push button"]),
        ("shift+Tab", [form["browse"] + " push button"]),
    ]
    steps += sheet_dialog_round(form, work)
    steps += [
        ("shift+Tab", [form["destination"] + " text"]),
        ("shift+Tab", [rows[-1][0] + " text", rows[-1][1] + " selected"]),
        ("type:38,2x", []),
        ("Return", form["bad_number"] + ["OK push button"]),
        ("Return", [rows[-1][0] + " text", "38,2x selected"]),
    ]
    return steps


SHEET_LABELS = ["Width:", "Height:", "Scale Ratio (1:X):", "X Offset:", "Y Offset:"]
SHEET_FORMS = [{
    "title": "DXF Geometry Generator", "labels": SHEET_LABELS,
    "defaults": ["17", "11", "100", "5260000", "3850000"],
    "destination": "Output Path:", "browse": "Browse", "generate": "Generate DXF",
    "dialog": "Save DXF File As", "typed": lambda n: "frame-%d.dxf" % n,
    "saved": ["Success", "Geometry-only DXF saved to: "], "saved_text": os.path.dirname,
    "bad_number": ["Error", "An error occurred: could not convert string to float: '38,2x'"],
}, {
    "title": "Splitmask Generator", "labels": SHEET_LABELS,
    "defaults": ["17", "11", "100", "5281410", "3890104"],
    "destination": "Save Folder:", "browse": "Select Folder", "generate": "Generate DXFs",
    "dialog": "Select Output Directory", "typed": lambda n: "sheets",
    "saved": ["Success", "Created 2 DXF files in:"], "saved_text": lambda typed: typed,
    "bad_number": ["Error", "An error occurred: could not convert string to float: '38,2x'"],
}, {
    "title": "DXF Rect Generator",
    "labels": ["Width:", "Height:", "Scale:", "X Offset:", "Y Offset:"],
    "defaults": ["17", "11", "100", "5280560", "3890654"],
    "destination": "Output File:", "browse": "Browse...", "generate": "Generate DXF",
    "dialog": "Save DXF File As", "typed": lambda n: "rect-%d.dxf" % n,
    "saved": ["Success", "Created DXF at:"], "saved_text": lambda typed: typed,
    "bad_number": ["Error", "Please enter valid numeric values."],
}]
# Orca 43 names the result's role, later Orcas don't.
RESULT = r"re:X: \d+\.\d{3}\s+Y: \d+\.\d{3}(?: label)?"


def pointshift_saved_round(log):
    """From the Convert button, once the log file is chosen: a conversion, the saved box, the
    result that takes the focus after it, and back to the button."""
    return [
        ("Return", ["Saved", "Coordinates appended to:", log, "OK push button"]),
        ("Return", [RESULT]),
        ("shift+Tab", ["Convert push button"]),
    ]


def pointshift_steps(work):
    log = os.path.join(work, "points.txt")
    steps = [
        ("start", ["KY Coordinate Converter EPSG:4326 to EPSG:3089 frame", "Latitude: text",
                   "38.20."]),
        ("Tab", ["Longitude: text", "-84.87 selected"]),
        ("Tab", ["Convert push button"]),
        ("Tab", ["X: ---"]),
        ("Tab", ["sheettools.example.com link"]),
        ("shift+Tab", ["X: ---"]),
        ("shift+Tab", ["Convert push button"]),
        ("Return", ["Save Output", "output.txt selected"]),
        ("ctrl+a", []),
        ("type:" + log, []),
    ]
    steps += pointshift_saved_round(log)
    steps += [
        ("shift+Tab", ["Longitude: text", "-84.87 selected"]),
        ("type:-85.7", []),
        ("Tab", ["Convert push button"]),
    ]
    steps += pointshift_saved_round(log)
    steps += [
        ("shift+Tab", ["Longitude: text", "-85.7 selected"]),
        ("type:1x", []),
        ("Return", ["Input Error", "Invalid characters detected. Use '.' for decimals and "
                    "'-' for negatives.", "OK push button"]),
        ("Return", ["Longitude: text", "1x selected"]),
    ]
    return steps


def scenarios(programs, work):
    """(program, steps) for each program; each step a key (or "type:" and the text typed)
    and what must be heard after it."""
    os.makedirs(os.path.join(work, "sheets"), exist_ok=True)
    table = [(program, sheet_steps(form, work)) for program, form in zip(programs, SHEET_FORMS)]
    table.append((programs[3], pointshift_steps(work)))
    return table


class orca_log:
    """Orca's debug log, read on from where the last step left it."""

    def __init__(self, path):
        self.path = path
        self.offset = 0

    def size(self):
        try:
            return os.path.getsize(self.path)
        except OSError:
            return 0

    def wait_quiet(self, settle=0.7, longest=20.0):
        """Until nothing has been written for `settle` seconds; the seconds waited."""
        start = time.monotonic()
        last, since = self.size(), start
        while time.monotonic() - start < longest:
            time.sleep(0.05)
            now = self.size()
            if now != last:
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= settle:
                break
        return time.monotonic() - start

    def heard(self):
        with open(self.path, "rb") as log:
            log.seek(self.offset)
            data = log.read()
        self.offset += len(data)
        spoken = SPEECH.findall(data.decode("utf-8", "replace"))
        return [s.strip() for s in spoken if s.strip()]

    def wait_for(self, phrase, longest=30.0):
        start = time.monotonic()
        while time.monotonic() - start < longest:
            try:
                with open(self.path, "rb") as log:
                    if phrase in log.read().decode("utf-8", "replace"):
                        return True
            except FileNotFoundError:
                pass  # Orca makes its log once it has started
            time.sleep(0.1)
        return False


def press(action):
    if action.startswith("type:"):
        subprocess.run(["xdotool", "type", "--delay", "30", "--", action[5:]], check=True)
    else:
        subprocess.run(["xdotool", "key", action], check=True)


def missing(spoken, expected, action=""):
    """What of `expected` is not in `spoken` after `action`: parts of it, "re:" patterns,
    SOMETHING, and what of NEVER was heard."""
    words = [s for s in spoken if s.lower() not in KEY_ECHO and len(s) > 1]
    # Orca 43 names a button's role "push button", later Orcas "button".
    text = " ".join(spoken).replace(" push button", " button")
    expected = [e.replace(" push button", " button") for e in expected]
    lost = []
    for e in expected:
        if e == SOMETHING:
            if not words:
                lost.append("anything after the key (silent)")
        elif e.startswith("re:"):
            if re.search(e[3:], text) is None:
                lost.append(e)
        elif e not in text:
            lost.append(e)
    if not action.startswith("type:"):
        lost += ["no %r" % n for n in NEVER if n in text]
    return lost


def listen(log, expected, longest=10.0, action=""):
    """What Orca says until all of `expected` has been heard and the log is quiet, or until
    `longest` seconds have passed: the spoken texts and the seconds it took."""
    start = time.monotonic()
    spoken = []
    while True:
        log.wait_quiet(settle=0.5, longest=longest)
        spoken += log.heard()
        if not missing(spoken, expected, action) or time.monotonic() - start >= longest:
            return spoken, time.monotonic() - start


def run_program(program, steps, log, work):
    """Runs one scenario; the failures, each naming its step and what was heard."""
    failures = []
    name = os.path.basename(program)
    errors = open(os.path.join(work, name + ".stderr"), "w")
    window = subprocess.Popen([program], cwd=work, stdout=errors, stderr=errors)
    try:
        for number, (action, expected) in enumerate(steps, 1):
            if action != "start":
                press(action)
            spoken, seconds = listen(log, expected, 30.0 if action == "start" else 10.0, action)
            lost = missing(spoken, expected, action)
            print("%s %2d %-12s %4.1f s %s" % (name, number, action[:12], seconds, spoken),
                  flush=True)
            if lost:
                failures.append("%s step %d (%s): not heard %s; heard %s" % (
                    name, number, action, lost, spoken))
    finally:
        window.terminate()
        window.wait(timeout=10)
        errors.close()
    with open(os.path.join(work, name + ".stderr")) as errors:
        waits = errors.read().count("keyEventError")
    print("%s: %d keys waited for the screen reader in vain (keyEventError)" % (name, waits))
    return failures


def rounds(programs, count, log, work):
    """Each sheet form's dialog and box, and pointshift's box, `count` times over: the steps
    after a dialog or box that fell silent, and the steps that missed anything else."""
    os.makedirs(os.path.join(work, "sheets"), exist_ok=True)
    points = os.path.join(work, "points.txt")
    plans = [(program, sheet_steps(form, work)[:7],
              lambda n, form=form: sheet_dialog_round(form, work, n + 1))
             for program, form in zip(programs, SHEET_FORMS)]
    plans.append((programs[3], pointshift_steps(work)[:13],
                  lambda n: pointshift_saved_round(points)))
    for program, opening, cycle in plans:
        name = os.path.basename(program)
        silent, missed, seconds, keys = 0, 0, 0.0, 0
        window = subprocess.Popen([program], cwd=work, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        try:
            for action, expected in opening:
                if action != "start":
                    press(action)
                listen(log, expected, 30.0, action)
            for n in range(count):
                for action, expected in cycle(n):
                    press(action)
                    spoken, took = listen(log, expected, action=action)
                    lost = missing(spoken, expected, action)
                    silent += any("silent" in lost_one for lost_one in lost)
                    missed += bool(lost)
                    seconds += took
                    keys += 1
                    if lost:
                        print("%s round %d %s: not heard %s; heard %s" % (
                            name, n + 1, action, lost, spoken), flush=True)
        finally:
            window.terminate()
            window.wait(timeout=10)
        print("%s: %d rounds, %d steps silent after a dialog or box, %d steps missing "
              "something, %.2f s a step" % (name, count, silent, missed, seconds / keys),
              flush=True)
    return 0


def inside(argv):
    """On the private desktop with Orca listening: runs the scenarios."""
    log = orca_log(os.environ["ORCA_LOG"])
    work = os.environ["HEAR_WORK"]
    if not log.wait_for("SPEECH OUTPUT", longest=40.0):
        version = subprocess.run(["orca", "--version"], capture_output=True,
                                 text=True).stdout.strip()
        try:
            with open(log.path, "rb") as written:
                tail = written.read()[-3000:].decode("utf-8", "replace")
        except FileNotFoundError:
            tail = "(Orca made no log)"
        print("Orca %s did not start speaking within 40 seconds; its log ends:\n%s" % (
            version, tail), file=sys.stderr)
        return 1
    log.wait_quiet()
    log.heard()
    if argv[0] == "--rounds":
        return rounds(argv[2:], int(argv[1]), log, work)
    failures = []
    for program, steps in scenarios(argv, work):
        failures += run_program(program, steps, log, work)
    # The failures come last, where a long log's end shows them.
    if failures:
        print("Orca's last speech lines, as written:\n" + speech_lines(log.path), file=sys.stderr)
        if not any(name.startswith("speech-dispat") for _, name in processes_of(os.getuid())):
            print("speech-dispatcher was no longer running", file=sys.stderr)
    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    return 1 if failures else 0


def speech_lines(path, count=30):
    """The last `count` lines of the log that carry speech, to show its form on a failure."""
    with open(path, "rb") as log:
        lines = log.read().decode("utf-8", "replace").splitlines()
    return "\n".join([line for line in lines if "SPEECH OUTPUT" in line][-count:])


def lacking():
    """What the machine lacks for a run, or None."""
    for tool in ["orca", "Xvfb", "xdotool", "script", "dbus-run-session", "speech-dispatcher"]:
        if shutil.which(tool) is None:
            return "no %s on PATH" % tool
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        return "no AT-SPI bus launcher"
    if not any(os.path.exists(os.path.join(d, "sd_generic")) for d in
               ["/usr/lib/speech-dispatcher-modules",
                "/usr/lib/x86_64-linux-gnu/speech-dispatcher-modules"]):
        return "no generic module for speech-dispatcher"
    return None


def processes_of(uid):
    """The ids and names of the processes of user `uid`."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/comm" % pid) as comm:
                name = comm.read().strip()
            if os.stat("/proc/" + pid).st_uid == uid:
                found.append((int(pid), name))
        except OSError:
            pass
    return found


def free_uid():
    """A user id that neither this system's users nor any running process has. The clean-up
    kills every process of the test's user, and a run in a chroot beside one outside it sees
    the same processes under another user list: a system id, counted from the same end in
    both, would be the other run's too."""
    while True:
        uid = random.randrange(50000, 60000)
        try:
            pwd.getpwuid(uid)
        except KeyError:
            if not processes_of(uid):
                return uid


def copied(paths, folder):
    """`paths` copied into `folder`, which the test's user can read: the build and source
    folders may lie where only their owner can."""
    os.makedirs(folder, exist_ok=True)
    for path in paths:
        shutil.copy2(path, folder)
    return [os.path.join(folder, os.path.basename(p)) for p in paths]


def copied_scripts(folder):
    """The scripts of SCRIPTS copied into `folder`, at their places in the tree."""
    for script in SCRIPTS:
        os.makedirs(os.path.join(folder, os.path.dirname(script)), exist_ok=True)
        shutil.copy2(os.path.join(TOP, script), os.path.join(folder, script))
    return [os.path.join(folder, script) for script in SCRIPTS]


def main(argv):
    if os.environ.get("HEAR_WORK"):
        return inside(argv)
    reason = lacking()
    if reason:
        print("skipped: " + reason)
        return SKIP
    if os.geteuid() != 0 and any(n == "orca" for _, n in processes_of(os.getuid())):
        print("skipped: Orca already runs for this user, and Orca starts only once per user "
              "(run as root to have a user of the test's own)")
        return SKIP
    work = tempfile.mkdtemp(prefix="hear-programs-")
    user = None
    try:
        rounds = argv[:2] if argv[0] == "--rounds" else []
        programs = copied(argv[len(rounds):], os.path.join(work, "bin"))
        with_atspi, _, session, this, _ = copied_scripts(os.path.join(work, "src"))
        prefix = []
        if os.geteuid() == 0:
            user = "orca-listener-%d" % os.getpid()
            subprocess.run(["useradd", "--uid", str(free_uid()), "--no-create-home",
                            "--home-dir", work, "--shell", "/usr/sbin/nologin", user],
                           check=True)
            entry = pwd.getpwnam(user)
            for folder, _, files in os.walk(work):
                for name in [folder] + [os.path.join(folder, f) for f in files]:
                    os.chown(name, entry.pw_uid, entry.pw_gid)
            prefix = ["runuser", "-u", user, "--"]
        env = ["env", "HOME=" + work, "HEAR_WORK=" + work,
               "ORCA_LOG=" + os.path.join(work, "orca.log"), "PATH=" + os.environ["PATH"]]
        return subprocess.run(prefix + env + [with_atspi, session, sys.executable, this] +
                              rounds + programs).returncode
    finally:
        if user is not None:
            # Whatever the session left behind (a speech server started on demand) belongs to
            # the test's user, which goes too.
            uid = pwd.getpwnam(user).pw_uid
            for _ in range(50):
                left = processes_of(uid)
                if not left:
                    break
                for pid, _ in left:
                    try:
                        os.kill(pid, 9)
                    except OSError:
                        pass
                time.sleep(0.1)
            subprocess.run(["userdel", user], stderr=subprocess.DEVNULL)
        if os.environ.get("HEAR_KEEP"):
            print("kept: " + work)
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
