#!/usr/bin/python3
"""The sheet programs' drawings built and written in memory with ezdxf.

write_worked_example (built in the benchmarks' folder) writes each program's files for the
worked example (a sheet of 2 by 1 inches at 1:10 centred on (100, 50)) as the program's own
generated_files makes them. Their entities are read once with ezdxf, untimed; what is timed is
building each drawing again from those entities (a new document of the file's release, the
entities added to model space with their colours and coordinates) and writing the whole file
to an in-memory stream, for all the drawings of one program together, as one press writes them.
All in this one process; prints the time per program as JSON (seconds), or a table with --table.

  bench/ezdxf_drawings.py [--build DIR] [--table]
"""

import argparse
import io
import json
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import ezdxf

HERE = Path(__file__).resolve().parent


def entities(path):
    """The model space of one drawing as (kind, attributes) pairs, in file order."""
    doc = ezdxf.readfile(path)
    found = []
    for entity in doc.modelspace():
        attributes = {"color": entity.dxf.color} if entity.dxf.hasattr("color") else {}
        kind = entity.dxftype()
        if kind == "POLYLINE":
            points = [tuple(vertex.dxf.location)[:2] for vertex in entity.vertices]
            found.append(("polyline2d", points, attributes))
        elif kind == "LWPOLYLINE":
            found.append(("lwpolyline", list(entity.get_points("xy")), attributes))
        elif kind == "TEXT":
            attributes.update(height=entity.dxf.height, insert=tuple(entity.dxf.insert)[:2])
            found.append(("text", entity.dxf.text, attributes))
        else:
            raise ValueError(f"{path}: no ezdxf counterpart for {kind}")
    return doc.dxfversion, found


def builder(drawings):
    """A function that builds and writes `drawings` ((release, entities) pairs) with ezdxf."""
    def build():
        texts = []
        for release, found in drawings:
            doc = ezdxf.new(release)
            msp = doc.modelspace()
            for kind, content, attributes in found:
                if kind == "polyline2d":
                    msp.add_polyline2d(content, dxfattribs=attributes)
                elif kind == "lwpolyline":
                    msp.add_lwpolyline(content, dxfattribs=attributes)
                else:
                    msp.add_text(content, dxfattribs=attributes)
            stream = io.StringIO()
            doc.write(stream)
            texts.append(stream.getvalue())
        return texts
    return build


def program_builders(build_dir):
    """Each sheet program's builder, from the files write_worked_example writes."""
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([build_dir / "bench" / "write_worked_example", folder], check=True)
        return {program.name: builder([entities(path) for path in sorted(program.glob("*.dxf"))])
                for program in sorted(Path(folder).iterdir())}


def seconds_per_build(build, min_seconds):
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


def measure(build_dir, min_seconds=1.0):
    return {name: seconds_per_build(build, min_seconds)
            for name, build in program_builders(build_dir).items()}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", type=Path, default=HERE.parent / "build-bench")
    parser.add_argument("--table", action="store_true")
    args = parser.parse_args()
    times = measure(args.build.resolve())
    if args.table:
        for name, seconds in times.items():
            print(f"{name:16} {seconds * 1e6:10.1f} us")
    else:
        json.dump({"ezdxf": ezdxf.__version__, "seconds": times}, sys.stdout)
        print()


if __name__ == "__main__":
    main()
