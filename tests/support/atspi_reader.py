#!/usr/bin/python3
"""What a screen reader gets from a program through AT-SPI.

Usage: atspi_reader.py tree PID    prints the program's windows, one JSON object a line,
                                   depth first: role, name, depth, the names of the objects
                                   that label it, its actions and whether it takes the focus
       atspi_reader.py events PID  prints "ready", then every object of the program that
                                   takes the focus (role and name, one JSON object a line),
                                   until its standard input closes
"""
import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def program(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def labelled_by(obj):
    names = []
    for relation in obj.get_relation_set() or []:
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            for t in range(relation.get_n_targets()):
                names.append(relation.get_target(t).get_name())
    return names


def actions(obj):
    action = obj.get_action_iface()
    if action is None:
        return []
    return [action.get_action_name(i) for i in range(action.get_n_actions())]


def walk(obj, depth):
    states = obj.get_state_set()
    print(json.dumps({
        "role": obj.get_role_name(),
        "name": obj.get_name(),
        "depth": depth,
        "labelled_by": labelled_by(obj),
        "actions": actions(obj),
        "focusable": states.contains(Atspi.StateType.FOCUSABLE),
    }), flush=True)
    for i in range(obj.get_child_count()):
        child = obj.get_child_at_index(i)
        if child is not None:
            walk(child, depth + 1)


def tree(pid):
    app = program(pid)
    if app is None:
        print(json.dumps({"error": "no program with pid %d on the AT-SPI bus" % pid}))
        return 1
    for i in range(app.get_child_count()):
        walk(app.get_child_at_index(i), 0)
    return 0


def events(pid):
    def focused(event):
        if event.detail1 != 1:
            return
        source = event.source
        try:
            if source.get_process_id() != pid:
                return
            print(json.dumps({"role": source.get_role_name(), "name": source.get_name()}),
                  flush=True)
        except GLib.Error:
            pass

    listener = Atspi.EventListener.new(focused)
    listener.register("object:state-changed:focused")
    loop = GLib.MainLoop()
    GLib.io_add_watch(sys.stdin, GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP,
                      lambda *args: (loop.quit(), False)[1])
    print("ready", flush=True)
    loop.run()
    listener.deregister("object:state-changed:focused")
    return 0


if __name__ == "__main__":
    mode, pid = sys.argv[1], int(sys.argv[2])
    sys.exit(tree(pid) if mode == "tree" else events(pid))
