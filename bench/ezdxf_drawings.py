#!/usr/bin/python3
"""The four drawings of the sheet programs built and written in memory with ezdxf.

Each drawing is built as the program builds it, from the worked example (a sheet of 2 by 1
inches at 1:10 centred on (100, 50)): a new document of the program's release, its entities
added to model space, then the whole file written to an in-memory stream. All in this one
process; prints the time per drawing as JSON (seconds), or a table with --table.
"""

import io
import json
import statistics
import sys
import time

import ezdxf

SITE = "sheettools.example.com"
DATE = "2025-01-01"
WIDTH, HEIGHT, SCALE, X, Y = 2.0, 1.0, 10.0, 100.0, 50.0


def frame():
    draw_w = WIDTH * SCALE
    draw_h = HEIGHT * SCALE
    x0 = X - draw_w / 2
    y0 = Y - draw_h / 2
    x1 = X + draw_w / 2
    y1 = Y + draw_h / 2
    return x0, y0, x1, y1, draw_w * 0.3, draw_h * 0.25, draw_h


def ring(left, bottom, right, top):
    return [(left, bottom), (right, bottom), (right, top), (left, top), (left, bottom)]


def write(doc):
    stream = io.StringIO()
    doc.write(stream)
    return stream.getvalue()


def framewright():
    x0, y0, x1, y1, t_w, t_h, draw_h = frame()
    s_h = draw_h * 0.05
    left = x1 - t_w
    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    msp.add_polyline2d(ring(x0, y0, x1, y1), dxfattribs={"color": 7})
    msp.add_polyline2d(ring(left, y0, x1, y0 + t_h), dxfattribs={"color": 1})
    msp.add_polyline2d(ring(left, y0, x1, y0 + s_h), dxfattribs={"color": 3})
    label = f"{SITE} {DATE} SCALE 1\"={SCALE:g}'"
    msp.add_text(label, dxfattribs={"height": s_h * 0.2,
                                    "insert": (left + t_w * 0.02, y0 + s_h * 0.2)})
    return write(doc)


def splitmask_left():
    x0, y0, x1, y1, t_w, _, _ = frame()
    doc = ezdxf.new("R12")
    doc.modelspace().add_polyline2d(ring(x0, y0, x1 - t_w, y1), dxfattribs={"color": 2})
    return write(doc)


def splitmask_right():
    _, y0, x1, y1, t_w, t_h, _ = frame()
    doc = ezdxf.new("R12")
    doc.modelspace().add_polyline2d(ring(x1 - t_w, y0 + t_h, x1, y1), dxfattribs={"color": 3})
    return write(doc)


def rectwright():
    x0, y0, x1, y1, _, _, _ = frame()
    doc = ezdxf.new("R2010")
    doc.modelspace().add_lwpolyline(ring(x0, y0, x1, y1))
    return write(doc)


DRAWINGS = {
    "framewright": framewright,
    "Splitmask_left": splitmask_left,
    "Splitmask_right": splitmask_right,
    "rectwright": rectwright,
}


def seconds_per_drawing(build, min_seconds):
    """Median over batches of the mean time of one build, each batch about 0.1 s."""
    build()  # warm-up: imports and caches
    start = time.perf_counter()
    build()
    once = time.perf_counter() - start
    reps = max(1, int(0.1 / max(once, 1e-9)))
    batches = []
    deadline = time.perf_counter() + min_seconds
    while len(batches) < 5 or time.perf_counter() < deadline:
        start = time.perf_counter()
        for _ in range(reps):
            build()
        batches.append((time.perf_counter() - start) / reps)
    return statistics.median(batches)


def measure(min_seconds=1.0):
    return {name: seconds_per_drawing(build, min_seconds) for name, build in DRAWINGS.items()}


def main():
    times = measure()
    if "--table" in sys.argv:
        for name, seconds in times.items():
            print(f"{name:16} {seconds * 1e6:10.1f} us")
    else:
        json.dump({"ezdxf": ezdxf.__version__, "seconds": times}, sys.stdout)
        print()


if __name__ == "__main__":
    main()
