"""A private X server for the programs a Python tool starts (scripts/lib/private-xvfb)."""

import subprocess
import sys
from pathlib import Path

HELPER = Path(__file__).resolve().parent / "private-xvfb"


def start_xvfb(screen="1280x1024x24"):
    """The server's process and its display (":N"), once it accepts connections; exits saying
    so when it doesn't start. End it with terminate() and wait()."""
    server = subprocess.Popen([str(HELPER), screen], stdout=subprocess.PIPE, text=True)
    display = server.stdout.readline().strip()
    if not display:
        server.wait()
        sys.exit("Xvfb did not start")
    return server, display
