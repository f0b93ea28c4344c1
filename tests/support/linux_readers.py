#!/usr/bin/python3
"""The readers that only exist on the Linux side (ezdxf, GDAL's ogrinfo): run directly for the
tests built for Linux, and served to the tests built for Windows that run under wine.

    linux_readers.py run <reader> <path>    run one reader on one file, here and now
    linux_readers.py start <state folder>   start the service in the background; returns once
                                             it listens (its port is in <state folder>/port)
    linux_readers.py stop <state folder>    stop it

A request is one line, "<reader>\\t<Unix path of a file>\\n"; the answer is the reader's exit
status on a line of its own, then everything it printed (stdout and stderr). The readers are
a fixed table: nothing else can be run through the service. It listens on 127.0.0.1 only.
"""
import os
import signal
import socketserver
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))

READERS = {
    # ezdxf: strict load, audit, and what model space holds.
    "dxf_readback": ["/usr/bin/python3", os.path.join(HERE, "dxf_readback.py")],
    # GDAL takes ANSI_1252 for ISO-8859-1 unless told otherwise, which loses the characters
    # that Windows-1252 puts at 0x80..0x9F.
    "ogrinfo": ["ogrinfo", "--config", "DXF_ENCODING", "CP1252", "-al", "-q"],
}


# What the readers print is UTF-8, whatever the locale.
READER_ENVIRONMENT = dict(os.environ, PYTHONIOENCODING="utf-8")


def run(reader, path):
    """Replaces this process with the reader, its output and exit status the caller's."""
    if reader not in READERS:
        print(f"unknown reader {reader!r}", file=sys.stderr)
        return 2
    command = READERS[reader] + [path]
    os.execvpe(command[0], command, READER_ENVIRONMENT)


class Handler(socketserver.StreamRequestHandler):
    def handle(self):
        request = self.rfile.readline().decode("utf-8").rstrip("\n")
        reader, _, path = request.partition("\t")
        if reader not in READERS or not os.path.isabs(path):
            self.wfile.write(f"-1\nunknown request: {request!r}\n".encode("utf-8"))
            return
        done = subprocess.run(READERS[reader] + [path], stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, env=READER_ENVIRONMENT, check=False)
        self.wfile.write(f"{done.returncode}\n".encode("utf-8") + done.stdout)


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def start(state):
    os.makedirs(state, exist_ok=True)
    port_file = os.path.join(state, "port")
    if os.path.exists(port_file):
        stop(state)
    server = Server(("127.0.0.1", 0), Handler)
    if os.fork() > 0:
        # The caller (a CTest fixture) returns once the service listens.
        server.server_close()
        for _ in range(100):
            if os.path.exists(port_file):
                return 0
            time.sleep(0.05)
        return 1
    os.setsid()
    with open(os.devnull, "rb") as null_in, open(os.devnull, "wb") as null_out:
        os.dup2(null_in.fileno(), 0)
        os.dup2(null_out.fileno(), 1)
        os.dup2(null_out.fileno(), 2)
    with open(os.path.join(state, "pid"), "w", encoding="ascii") as out:
        out.write(f"{os.getpid()}\n")
    with open(port_file + ".new", "w", encoding="ascii") as out:
        out.write(f"{server.server_address[1]}\n")
    os.replace(port_file + ".new", port_file)
    server.serve_forever()
    return 0


def stop(state):
    try:
        with open(os.path.join(state, "pid"), encoding="ascii") as pid_file:
            os.kill(int(pid_file.read()), signal.SIGTERM)
    except (OSError, ValueError):
        pass
    for name in ("pid", "port"):
        try:
            os.remove(os.path.join(state, name))
        except OSError:
            pass
    return 0


if __name__ == "__main__":
    if sys.argv[1:2] == ["run"] and len(sys.argv) == 4:
        sys.exit(run(sys.argv[2], sys.argv[3]))
    if len(sys.argv) != 3 or sys.argv[1] not in ("start", "stop"):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(start(sys.argv[2]) if sys.argv[1] == "start" else stop(sys.argv[2]))
