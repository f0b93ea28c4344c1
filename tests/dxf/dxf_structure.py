#!/usr/bin/python3
"""Checks the structure of a DXF file the way AutoCAD needs it, with ezdxf's low-level
tagger (not our reader) splitting the file into group codes and values.

    dxf_structure.py FILE              check FILE; exit 0 when it holds, else list the faults
    dxf_structure.py --self-test FILE  FILE must pass, and broken copies of it must fail

R2010 (AC1024): handles (5, and 105 in DIMSTYLE records) unique, non-zero and below
$HANDSEED; every 330 owner and every 340/350/390 reference resolves; sections and the
nine tables in order with their required records; *Model_Space and *Paper_Space blocks;
root dictionary with ACAD_GROUP, ACAD_LAYOUT (layouts Model and Layout1 tied to their
block records and back) and ACAD_PLOTSTYLENAME (default "Normal" placeholder); subclass
markers; 90 first in LWPOLYLINE's AcDbPolyline. R12 (AC1009): HEADER first with $ACADVER
then $DWGCODEPAGE, sections and tables in order, handles everywhere or nowhere. Both:
CR LF line ends only and exactly one EOF, at the very end.
"""
import io
import sys

from ezdxf.lldxf.tagger import ascii_tags_loader

R12_TABLES = ["VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID", "DIMSTYLE"]
R2010_TABLES = R12_TABLES + ["BLOCK_RECORD"]
R12_REQUIRED_RECORDS = {
    "VPORT": ["*ACTIVE"],
    "LTYPE": ["CONTINUOUS"],
    "LAYER": ["0"],
    "STYLE": ["STANDARD"],
    "APPID": ["ACAD"],
    "DIMSTYLE": ["STANDARD"],
}
R2010_REQUIRED_RECORDS = {
    "VPORT": ["*Active"],
    "LTYPE": ["ByBlock", "ByLayer", "Continuous"],
    "LAYER": ["0"],
    "STYLE": ["Standard"],
    "APPID": ["ACAD"],
    "DIMSTYLE": ["Standard"],
    "BLOCK_RECORD": ["*Model_Space", "*Paper_Space"],
}
RECORD_SUBCLASS = {
    "VPORT": "AcDbViewportTableRecord",
    "LTYPE": "AcDbLinetypeTableRecord",
    "LAYER": "AcDbLayerTableRecord",
    "STYLE": "AcDbTextStyleTableRecord",
    "VIEW": "AcDbViewTableRecord",
    "UCS": "AcDbUCSTableRecord",
    "APPID": "AcDbRegAppTableRecord",
    "DIMSTYLE": "AcDbDimStyleTableRecord",
    "BLOCK_RECORD": "AcDbBlockTableRecord",
}
ENTITY_SUBCLASSES = {
    "LWPOLYLINE": ["AcDbEntity", "AcDbPolyline"],
    "POLYLINE": ["AcDbEntity", "AcDb2dPolyline"],
    "VERTEX": ["AcDbEntity", "AcDbVertex", "AcDb2dVertex"],
    "SEQEND": ["AcDbEntity"],
    "TEXT": ["AcDbEntity", "AcDbText", "AcDbText"],
}
BUILT_IN_OBJECTS = {"DICTIONARY", "GROUP", "MLINESTYLE", "XRECORD"}


class Structure:
    """One group started by a code 0 tag, with the section and table it lies in."""

    def __init__(self, kind, section, table):
        self.kind = kind
        self.section = section
        self.table = table
        self.tags = []

    def values(self, code):
        return [value for c, value in self.tags if c == code]

    def first(self, code, default=None):
        found = self.values(code)
        return found[0] if found else default

    def handle(self):
        code = 105 if self.kind == "DIMSTYLE" and self.section == "TABLES" else 5
        return self.first(code)

    def entries(self):
        """Dictionary entries: name (3) followed by its handle (350 or 360)."""
        result = {}
        for (code, value), (next_code, next_value) in zip(self.tags, self.tags[1:]):
            if code == 3 and next_code in (350, 360):
                result[value] = next_value
        return result

    def after(self, code, value):
        """The tags that follow the first (code, value) tag."""
        for i, tag in enumerate(self.tags):
            if tag == (code, value):
                return self.tags[i + 1 :]
        return None


def split(tags):
    structures = []
    section = table = None
    current = None
    for tag in tags:
        code, value = tag
        if code == 0:
            if value == "ENDSEC":
                section = None
            if value == "ENDTAB":
                table = None
            current = Structure(value, section, table)
            structures.append(current)
            continue
        current.tags.append((code, value))
        opening = len(current.tags) == 1  # the name follows 0 SECTION / 0 TABLE at once
        if opening and current.kind == "SECTION" and code == 2:
            section = value
            current.section = value
        if opening and current.kind == "TABLE" and code == 2:
            table = value
            current.table = value
    return structures


def check_raw(raw, errors):
    if b"\r\n" not in raw:
        errors.append("no CR LF line ends")
    lines = raw.split(b"\r\n")
    if lines[-1] != b"":
        errors.append("the file does not end with CR LF")
    lines = lines[:-1]
    if any(b"\r" in line or b"\n" in line for line in lines):
        errors.append("a line end other than CR LF")
    if len(lines) % 2:
        errors.append("odd number of lines: a group code without its value")
    pairs = list(zip(lines[0::2], lines[1::2]))
    eofs = [i for i, (code, value) in enumerate(pairs) if code.strip() == b"0" and value == b"EOF"]
    if len(eofs) != 1:
        errors.append(f"{len(eofs)} EOF markers")
    elif eofs[0] != len(pairs) - 1:
        errors.append("data after EOF")


def header_variables(structures):
    header = next((s for s in structures if s.kind == "SECTION" and s.section == "HEADER"), None)
    if header is None:
        return None, []
    names, values = [], {}
    for code, value in header.tags[1:]:
        if code == 9:
            names.append(value)
            values[value] = []
        elif names:
            values[names[-1]].append((code, value))
    return values, names


def check_sections(structures, expected, errors):
    sections = [s.section for s in structures if s.kind == "SECTION"]
    if sections != expected:
        errors.append(f"sections {sections}, expected {expected}")


def check_tables(structures, expected, required, same_name, errors):
    tables = [s.table for s in structures if s.kind == "TABLE"]
    if tables != expected:
        errors.append(f"tables {tables}, expected {expected}")
    for table, names in required.items():
        present = [s.first(2) for s in structures if s.table == table and s.kind == table]
        for name in names:
            if not any(same_name(name, p) for p in present):
                errors.append(f"table {table} lacks record {name}")


def check_r12(structures, variables, names, errors):
    if names[:2] != ["$ACADVER", "$DWGCODEPAGE"]:
        errors.append(f"header starts with {names[:2]}, not $ACADVER, $DWGCODEPAGE")
    if structures[0].kind != "SECTION" or structures[0].section != "HEADER":
        errors.append("the first section is not HEADER")
    check_sections(structures, ["HEADER", "TABLES", "BLOCKS", "ENTITIES"], errors)
    check_tables(structures, R12_TABLES, R12_REQUIRED_RECORDS, lambda a, b: a.upper() == b.upper(), errors)
    handling = variables.get("$HANDLING", [(70, "0")])[0][1].strip()
    with_handle = [s for s in structures if s.handle() is not None]
    if handling == "0" and with_handle:
        errors.append(f"$HANDLING 0 but {with_handle[0].kind} has a handle")
    if handling != "0":
        check_handles(structures, variables, errors, required_in=("ENTITIES",))


def check_handles(structures, variables, errors, required_in=None):
    """Unique non-zero handles below $HANDSEED; returns handle -> structure. Handles are
    required everywhere, or (R12) only in the sections of `required_in`."""
    seed_tags = variables.get("$HANDSEED")
    seed = int(seed_tags[0][1], 16) if seed_tags else 0
    if not seed:
        errors.append("no $HANDSEED")
    by_handle = {}
    for s in structures:
        if s.kind in ("SECTION", "ENDSEC", "ENDTAB", "EOF", "CLASS"):
            continue
        handle = s.handle()
        if handle is None and required_in is not None and s.section not in required_in:
            continue
        if handle is None:
            errors.append(f"{s.kind} in {s.section} has no handle")
            continue
        number = int(handle, 16)
        if number == 0:
            errors.append(f"{s.kind} has handle 0")
        if number >= seed:
            errors.append(f"{s.kind} handle {handle} not below $HANDSEED")
        if handle in by_handle:
            errors.append(f"handle {handle} used twice")
        by_handle[handle] = s
    return by_handle


def check_references(structures, by_handle, errors):
    first_object = next((s for s in structures if s.section == "OBJECTS" and s.kind != "SECTION"), None)
    for s in structures:
        for code, value in s.tags:
            if code not in (330, 340, 350, 360, 390):
                continue
            if value == "0" and code == 330 and (s.kind == "TABLE" or s is first_object):
                continue
            if value not in by_handle:
                errors.append(f"{s.kind} {s.handle()}: {code} {value} resolves to nothing")


def check_owners(structures, by_handle, errors):
    block_records = {s.first(2): s for s in structures if s.kind == "BLOCK_RECORD" and s.table == "BLOCK_RECORD"}
    tables = {s.table: s for s in structures if s.kind == "TABLE"}
    model = block_records.get("*Model_Space")
    polyline = None
    for s in structures:
        owner = s.first(330)
        if s.table and s.kind == s.table:
            if s.values(100)[:2] != ["AcDbSymbolTableRecord", RECORD_SUBCLASS[s.table]]:
                errors.append(f"{s.kind} {s.first(2)}: subclass markers {s.values(100)}")
            if owner != tables[s.table].handle():
                errors.append(f"{s.kind} {s.first(2)} is not owned by its table")
        if s.kind == "TABLE" and s.first(100) != "AcDbSymbolTable":
            errors.append(f"TABLE {s.table} lacks its AcDbSymbolTable marker")
        if s.section == "ENTITIES" and s.kind != "SECTION":
            if s.kind == "POLYLINE":
                polyline = s
            expected_owner = polyline if s.kind in ("VERTEX", "SEQEND") else model
            if expected_owner is None or owner != expected_owner.handle():
                errors.append(f"{s.kind} {s.handle()} has owner {owner}")
            if s.kind in ENTITY_SUBCLASSES and s.values(100) != ENTITY_SUBCLASSES[s.kind]:
                errors.append(f"{s.kind} {s.handle()}: subclass markers {s.values(100)}")
            if s.first(8) != "0":
                errors.append(f"{s.kind} {s.handle()} is not on layer 0")
        if s.kind == "LWPOLYLINE":
            check_lwpolyline(s, errors)


def check_lwpolyline(s, errors):
    rest = s.after(100, "AcDbPolyline")
    if not rest or rest[0][0] != 90:
        errors.append(f"LWPOLYLINE {s.handle()}: AcDbPolyline does not begin with 90")
        return
    if int(rest[0][1]) != len(s.values(10)):
        errors.append(f"LWPOLYLINE {s.handle()}: 90 {rest[0][1]} but {len(s.values(10))} vertices")
    if len(rest) < 2 or rest[1] != (70, "0"):
        errors.append(f"LWPOLYLINE {s.handle()}: 90 is not followed by 70 0")


def check_blocks(structures, errors):
    block_records = {s.first(2): s for s in structures if s.kind == "BLOCK_RECORD" and s.table == "BLOCK_RECORD"}
    blocks = [s for s in structures if s.section == "BLOCKS" and s.kind in ("BLOCK", "ENDBLK")]
    for name in ("*Model_Space", "*Paper_Space"):
        record = block_records.get(name)
        owned = [s.kind for s in blocks if record is not None and s.first(330) == record.handle()]
        if owned != ["BLOCK", "ENDBLK"]:
            errors.append(f"block {name}: found {owned}, expected BLOCK, ENDBLK owned by its record")


def check_objects(structures, by_handle, errors):
    objects = [s for s in structures if s.section == "OBJECTS" and s.kind != "SECTION"]
    if not objects or objects[0].kind != "DICTIONARY":
        errors.append("OBJECTS does not begin with the root dictionary")
        return

    def entry(dictionary, name, kind):
        target = by_handle.get(dictionary.entries().get(name))
        if target is None or target.kind != kind:
            errors.append(f"dictionary entry {name} is not a {kind}")
            return None
        if target.first(330) != dictionary.handle():
            errors.append(f"{name} is not owned by the dictionary that holds it")
        return target

    entry(objects[0], "ACAD_GROUP", "DICTIONARY")
    layouts = entry(objects[0], "ACAD_LAYOUT", "DICTIONARY")
    block_records = {s.first(2): s for s in structures if s.kind == "BLOCK_RECORD" and s.table == "BLOCK_RECORD"}
    for name, space in (("Model", "*Model_Space"), ("Layout1", "*Paper_Space")):
        layout = entry(layouts, name, "LAYOUT") if layouts else None
        record = block_records.get(space)
        if layout is None or record is None:
            continue
        after = layout.after(100, "AcDbLayout") or []
        layout_record = [value for code, value in after if code == 330]
        if layout_record != [record.handle()] or record.first(340) != layout.handle():
            errors.append(f"layout {name} and block record {space} are not tied both ways")
    styles = entry(objects[0], "ACAD_PLOTSTYLENAME", "ACDBDICTIONARYWDFLT")
    if styles:
        normal = entry(styles, "Normal", "ACDBPLACEHOLDER")
        if normal and (styles.after(100, "AcDbDictionaryWithDefault") or [None])[0] != (340, normal.handle()):
            errors.append("ACAD_PLOTSTYLENAME's default is not its Normal placeholder")
        layer_0 = next((s for s in structures if s.kind == "LAYER" and s.first(2) == "0"), None)
        if normal and (layer_0 is None or layer_0.first(390) != normal.handle()):
            errors.append("layer 0's plot style (390) is not the Normal placeholder")
    classes = {s.first(1) for s in structures if s.kind == "CLASS"}
    for s in objects:
        if s.kind not in BUILT_IN_OBJECTS and s.kind not in classes:
            errors.append(f"object {s.kind} has no CLASS record")


def check_r2010(structures, variables, errors):
    for name in ("$ACADVER", "$ACADMAINTVER", "$DWGCODEPAGE", "$HANDSEED"):
        if name not in variables:
            errors.append(f"header lacks {name}")
    check_sections(structures, ["HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"], errors)
    check_tables(structures, R2010_TABLES, R2010_REQUIRED_RECORDS, lambda a, b: a == b, errors)
    by_handle = check_handles(structures, variables, errors)
    check_references(structures, by_handle, errors)
    check_owners(structures, by_handle, errors)
    check_blocks(structures, errors)
    check_objects(structures, by_handle, errors)


def read_tags(raw):
    # latin-1 maps every byte, so this works on the R12 code page and UTF-8 alike.
    text = raw.decode("latin-1").replace("\r\n", "\n")
    return [(tag.code, tag.value) for tag in ascii_tags_loader(io.StringIO(text))]


def check(raw, tags=None):
    errors = []
    check_raw(raw, errors)
    if tags is None:
        tags = read_tags(raw)
    structures = split(tags)
    variables, names = header_variables(structures)
    if variables is None:
        return errors + ["no HEADER section"]
    version = (variables.get("$ACADVER") or [(1, "")])[0][1]
    if version == "AC1009":
        check_r12(structures, variables, names, errors)
    elif version == "AC1024":
        check_r2010(structures, variables, errors)
    else:
        errors.append(f"unexpected $ACADVER {version!r}")
    return errors


def mutants(raw, tags):
    """Broken copies of a good file: (fault, text of the error it must raise, raw, tags)."""

    def index(tag, nth=0):
        return [i for i, t in enumerate(tags) if t == tag][nth]

    def changed(*changes):
        copy = list(tags)
        for i, tag in changes:
            copy[i] = tag
        return copy

    yield "two EOF markers", "EOF markers", raw + b"  0\r\nEOF\r\n", None
    yield "LF line end", "line end other than CR LF", raw.replace(b"\r\n", b"\n", 1), None
    view, ucs = index((2, "VIEW")), index((2, "UCS"))
    yield "tables out of order", "tables", raw, changed((view, (2, "UCS")), (ucs, (2, "VIEW")))
    if (1, "AC1009") in tags:
        dwgcodepage = index((9, "$DWGCODEPAGE"))
        yield "header order", "header starts with", raw, changed((dwgcodepage, (9, "$LIMMIN")))
        return
    handles = [i for i, (code, _) in enumerate(tags) if code == 5]
    seed, first, second = handles[0], handles[1], handles[2]
    yield "duplicate handle", "used twice", raw, changed((second, tags[first]))
    yield "handle 0", "has handle 0", raw, changed((second, (5, "0")))
    yield "seed too low", "not below $HANDSEED", raw, changed((seed, (5, "10")))
    last_owner = [i for i, (code, _) in enumerate(tags) if code == 330][-1]
    yield "dangling owner", "resolves to nothing", raw, changed((last_owner, (330, "FFFFF")))
    placeholder = index((0, "ACDBPLACEHOLDER"))
    yield "no placeholder", "not a ACDBPLACEHOLDER", raw, changed((placeholder, (0, "XRECORD")))
    yield "layout name", "Layout1 is not a LAYOUT", raw, changed((index((3, "Layout1")), (3, "Layout2")))
    model, paper = index((2, "*Model_Space")) + 1, index((2, "*Paper_Space")) + 1
    yield "layouts crossed", "not tied both ways", raw, changed((model, tags[paper]), (paper, tags[model]))
    count = index((100, "AcDbPolyline")) + 1
    yield "90 not first", "does not begin with 90", raw, changed((count, tags[count + 1]), (count + 1, tags[count]))
    entity = index((100, "AcDbEntity"), nth=-1)
    yield "subclass marker", "subclass markers", raw, changed((entity, (100, "AcDbEntityX")))


def self_test(path):
    with open(path, "rb") as f:
        raw = f.read()
    failures = check(raw)
    if failures:
        print("the good file fails:", *failures, sep="\n  ")
        return 1
    tags = read_tags(raw)
    status = 0
    for fault, expected, broken_raw, broken_tags in mutants(raw, tags):
        errors = check(broken_raw, broken_tags)
        if not any(expected in error for error in errors):
            print(f"not caught: {fault} (reported: {errors})")
            status = 1
    return status


def main(argv):
    if len(argv) == 3 and argv[1] == "--self-test":
        return self_test(argv[2])
    if len(argv) != 2:
        print(__doc__)
        return 2
    with open(argv[1], "rb") as f:
        errors = check(f.read())
    for error in errors:
        print(error)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
