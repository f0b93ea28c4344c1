#!/usr/bin/python3
"""Runs Orca with its debug log (the file named by ORCA_LOG) written a line at a time.

Orca opens its debug file with Python's default buffering, which holds lines back in 8 KiB
blocks unless the file is a terminal; Orca 43 can be given one (script), later Orcas write
nothing there. Here Orca's own program runs in this interpreter, with `open` giving that one
file line buffering, so every line reaches the file as Orca writes it.
Usage: ORCA_LOG=file line_buffered_orca.py [orca's arguments...]
"""
import builtins
import os
import runpy
import shutil
import sys

LOG = os.path.realpath(os.environ["ORCA_LOG"])
plain_open = builtins.open


def open_log_line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    if isinstance(file, str) and "w" in mode and "b" not in mode and \
            os.path.realpath(file) == LOG:
        buffering = 1
    return plain_open(file, mode, buffering, *args, **kwargs)


builtins.open = open_log_line_buffered
orca = shutil.which("orca")
sys.argv = [orca] + sys.argv[1:]
runpy.run_path(orca, run_name="__main__")
