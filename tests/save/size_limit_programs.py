#!/usr/bin/python3
"""The real programs saving under a file-size limit (prlimit --fsize), driven through AT-SPI.

    size_limit_programs.py <program> <field label> <drawing>|-<drawing> [...]
                           [<pointshift> log -]

Run under tests/support/with_atspi.sh. Each program binary is started under the limit, its
destination field filled and its generate button pressed through the accessibility bus, as
a user's assistive technology would; nothing here ignores SIGXFSZ, so the program's own start
must. The destination is a hard-linked drawing (written in place, so its growth meets the
limit): the field gets that drawing's path, or, where the program is given a folder ("-" in
front of the drawing's name), the folder, in which its first drawing is hard-linked. It must
still run and show the error box with "File too large: '…'", and the drawing must keep its old
bytes on both names. pointshift's conversion ("log") appends to a log that its dialog is
given and that the limit leaves no room in: the box names the failure, the log keeps its
lines. Skips when the AT-SPI client library or prlimit is missing.
"""

import os
import warnings
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from verdict import verdict

OLD = "old drawing\n" * 25  # 300 bytes; every drawing is larger than the limit
LIMIT = 1024
TOO_LARGE = os.strerror(27)


ATSPI = None  # the AT-SPI client library, once accessible() has loaded it


def accessible():
    global ATSPI
    warnings.simplefilter("ignore", DeprecationWarning)  # the interface getters, in Debian 12
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
    ATSPI = Atspi
    return Atspi


def find_program(atspi, pid, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == pid and app.get_child_count() > 0:
                return app
        time.sleep(0.2)
    return None


# Roles by their enumerators: the names differ between releases of AT-SPI (Debian 13's says
# "button" where Debian 12's says "push button"), and Qt 6.8 gives line edits another role.
def has_role(obj, *roles):
    return any(obj.get_role() == getattr(ATSPI.Role, role) for role in roles
               if hasattr(ATSPI.Role, role))


def is_field(obj):
    return has_role(obj, "TEXT", "ENTRY") and obj.get_editable_text_iface() is not None


def is_button(obj, name):
    return has_role(obj, "PUSH_BUTTON", "BUTTON") and obj.get_name().startswith(name)


def first_of(app, matches, seconds=10):
    """The first object of the program's tree that `matches`, waiting while its window is still
    being made accessible."""
    deadline = time.monotonic() + seconds
    while True:
        found = next((o for o in objects(app) if matches(o)), None)
        if found is not None or time.monotonic() > deadline:
            return found
        time.sleep(0.2)


def objects(obj):
    yield obj
    for i in range(obj.get_child_count()):
        child = obj.get_child_at_index(i)
        if child is not None:
            yield from objects(child)


def labelled(obj):
    names = []
    for relation in obj.get_relation_set() or []:
        for t in range(relation.get_n_targets()):
            names.append(relation.get_target(t).get_name())
    return names


def texts_shown(app):
    return [o.get_name() for o in objects(app) if has_role(o, "LABEL")] + \
           [o.get_text_iface().get_text(0, -1) for o in objects(app)
            if has_role(o, "LABEL") and o.get_text_iface() is not None]


def box_problems(name, started, app, expected):
    """Waits up to 10 s for the program's box to say `expected`; what went wrong instead: the
    program ended (the limit's signal killed it) or its window shows no such text."""
    shown = []
    for _ in range(50):
        time.sleep(0.2)
        if started.poll() is not None:
            return [f"{name}: ended by the size limit (exit {started.returncode}), no box"]
        shown = texts_shown(app)
        if any(expected in text for text in shown):
            return []
    return [f"{name}: no box saying {expected!r}; shown: {shown}"]


def press(atspi, app, field_label, value):
    field = first_of(app, lambda o: is_field(o) and field_label in labelled(o))
    button = first_of(app, lambda o: is_button(o, "Generate"))
    if field is None or button is None:
        return False
    field.get_editable_text_iface().set_text_contents(value)
    button.get_action_iface().do_action(0)
    return True


def run_one(atspi, program, label, first, work):
    folder = tempfile.mkdtemp(dir=work)
    name = os.path.basename(program)
    plan = os.path.join(folder, first.lstrip("-"))
    with open(plan, "w") as file:
        file.write(OLD)
    os.link(plan, os.path.join(folder, "other-name.dxf"))
    destination = folder if first.startswith("-") else plan
    started = subprocess.Popen(["prlimit", f"--fsize={LIMIT}", program],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        app = find_program(atspi, started.pid)
        if app is None:
            return [f"{name}: its window did not appear on the AT-SPI bus"]
        if not press(atspi, app, label, destination):
            return [f"{name}: no field labelled {label!r} or no Generate button"]
        problems = box_problems(name, started, app, f"{TOO_LARGE}: '{plan}'")
        for path in (plan, os.path.join(folder, "other-name.dxf")):
            with open(path) as file:
                held = file.read()
            if held != OLD:
                problems.append(f"{name}: {os.path.basename(path)} holds {len(held)} bytes, "
                                "not its old ones")
        print(f"{name}: {'box shown, old bytes kept' if not problems else 'broken'}")
        return problems
    finally:
        started.kill()
        started.wait()


def dialog_answered(atspi, app, path, seconds=10):
    """Types `path` into the open file dialog and presses its Save button."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        dialogs = [o for o in objects(app) if has_role(o, "DIALOG", "FILE_CHOOSER")]
        for dialog in dialogs:
            fields = [o for o in objects(dialog) if is_field(o)]
            save = next((o for o in objects(dialog)
                         if is_button(o, "Save") and o.get_name() == "Save"), None)
            if fields and save is not None:
                fields[-1].get_editable_text_iface().set_text_contents(path)
                save.get_action_iface().do_action(0)
                return True
        time.sleep(0.2)
    return False


def log_under_a_limit(atspi, program, work):
    """pointshift's conversion appends its line to the log chosen in its dialog: a log that
    the limit leaves no room for keeps its bytes, and the box names the failure."""
    folder = tempfile.mkdtemp(dir=work)
    log = os.path.join(folder, "output.txt")
    held = "Lat: 1.0, Lon: 2.0 -> X: 3.000, Y: 4.000\n" * 24  # 984 bytes: no line more fits
    with open(log, "w") as file:
        file.write(held)
    started = subprocess.Popen(["prlimit", f"--fsize={LIMIT}", program],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        app = find_program(atspi, started.pid)
        if app is None:
            return ["pointshift: its window did not appear on the AT-SPI bus"]
        convert = first_of(app, lambda o: is_button(o, "Convert"))
        if convert is None:
            return ["pointshift: no Convert button"]
        convert.get_action_iface().do_action(0)
        if not dialog_answered(atspi, app, log):
            return ["pointshift: no file dialog with a Save button"]
        problems = box_problems("pointshift", started, app, f"{TOO_LARGE}: '{log}'")
        with open(log) as file:
            if file.read() != held:
                problems.append("pointshift: the log does not hold its old lines only")
        print(f"pointshift: {'box shown, log whole' if not problems else 'broken'}")
        return problems
    finally:
        started.kill()
        started.wait()


def main():
    if shutil.which("prlimit") is None:
        print("skipped: prlimit is not installed")
        return 0
    try:
        atspi = accessible()
    except (ImportError, ValueError) as missing:
        print(f"skipped: no AT-SPI client library ({missing})")
        return 0
    work = tempfile.mkdtemp(prefix="size-limit-")
    problems = []
    try:
        given = sys.argv[1:]
        for program, label, first in zip(given[::3], given[1::3], given[2::3]):
            if label == "log":
                problems += log_under_a_limit(atspi, program, work)
            else:
                problems += run_one(atspi, program, label, first, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return verdict(problems)


if __name__ == "__main__":
    sys.exit(main())
