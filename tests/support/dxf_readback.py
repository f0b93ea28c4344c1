#!/usr/bin/python3
"""Reads a DXF file back with ezdxf, strictly, and prints what its model space holds.

Exit status 0 only when the strict load succeeds and the audit finds no error and makes no
fix. Output, one item a line (numbers as Python's repr, which round-trips the double):
    version AC1009
    POLYLINE color=7 closed=0 vertices=(90.0, 45.0) (110.0, 45.0) ...
    LWPOLYLINE color=256 closed=0 vertices=(90.0, 45.0) ...
    TEXT height=0.1 insert=(104.12, 45.1) halign=0 valign=0 rotation=0.0 style=Standard layer=0 text=...
"""
import sys

import ezdxf


def points(seq):
    # ezdxf keeps LWPOLYLINE points in a NumPy array, whose scalars NumPy 2 prints as
    # np.float64(...): as Python floats they print as the plain number on every NumPy.
    return " ".join(f"({float(x)!r}, {float(y)!r})" for x, y in seq)


def describe(entity):
    kind = entity.dxftype()
    if kind == "POLYLINE":
        vertices = [(v.dxf.location.x, v.dxf.location.y) for v in entity.vertices]
        zs = {v.dxf.location.z for v in entity.vertices}
        return (f"POLYLINE color={entity.dxf.color} closed={int(entity.is_closed)} "
                f"flags={entity.dxf.flags} layer={entity.dxf.layer} z={sorted(zs)!r} "
                f"vertices={points(vertices)}")
    if kind == "LWPOLYLINE":
        vertices = [(x, y) for x, y, *_ in entity.get_points("xy")]
        extras = [(s, e, b) for _, _, s, e, b in entity.get_points("xyseb") if (s, e, b) != (0, 0, 0)]
        return (f"LWPOLYLINE color={entity.dxf.color} closed={int(entity.closed)} "
                f"layer={entity.dxf.layer} elevation={entity.dxf.elevation!r} "
                f"const_width={entity.dxf.const_width!r} extras={len(extras)} "
                f"vertices={points(vertices)}")
    if kind == "TEXT":
        ins = entity.dxf.insert
        return (f"TEXT height={entity.dxf.height!r} insert=({ins.x!r}, {ins.y!r}) "
                f"halign={entity.dxf.halign} valign={entity.dxf.valign} "
                f"rotation={entity.dxf.rotation!r} style={entity.dxf.style} "
                f"layer={entity.dxf.layer} color={entity.dxf.color} text={entity.dxf.text}")
    return kind


def main(path):
    try:
        doc = ezdxf.readfile(path)
    except Exception as failure:  # any refusal of the strict load
        print(f"load failed: {type(failure).__name__}: {failure}")
        return 1
    auditor = doc.audit()
    print(f"version {doc.dxfversion}")
    status = 0
    for error in auditor.errors:
        print(f"audit error: {error.message}")
        status = 1
    for fix in auditor.fixes:
        print(f"audit fix: {fix.message}")
        status = 1
    for entity in doc.modelspace():
        print(describe(entity))
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
