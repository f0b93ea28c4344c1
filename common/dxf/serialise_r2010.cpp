// R2010 (AC1024) files, built to what AutoCAD requires of a drawing it opens: every table,
// record, block, entity and object has its own handle and a 330 owner, the header's
// $HANDSEED lies above all of them, and the objects AutoCAD looks up on loading (root
// dictionary, groups, layouts, plot style names) are present.
#include "common/dxf/internal/drawing_checks.hpp"
#include "common/dxf/internal/handles.hpp"
#include "common/dxf/internal/serialisers.hpp"
#include "common/dxf/internal/shared_records.hpp"
#include "common/dxf/internal/text_encoding.hpp"
#include "common/dxf/serialise.hpp"

#include <cstdint>

namespace dxf {
namespace {

using handle = std::uint32_t;

// Handles of the tables themselves; the records in a table name its handle as their owner.
struct table_handles {
    handle vport, ltype, layer, style, view, ucs, appid, dimstyle, block_record;
};

// Handles of the table records. model_record and paper_record also own the blocks of their spaces,
// and model_record owns the entities.
struct record_handles {
    handle active_vport, by_block, by_layer, continuous, layer_0, standard_style, acad_appid,
        standard_dimstyle, model_record, paper_record;
};

// Each block needs two handles, one for BLOCK and one for ENDBLK.
struct block_handles {
    handle model_block, model_end, paper_block, paper_end;
};

// Handles of the OBJECTS section. Earlier sections refer to some of them: layer 0 to `normal`, the
// block records to the two layouts.
struct object_handles {
    handle root, groups, layouts, plot_style_names, normal, model_layout, paper_layout;
};

struct fixed_handles {
    table_handles table;
    record_handles record;
    block_handles block;
    object_handles object;
};

// Gives out the handles of everything that is present in any drawing, before a line is written, so
// that a group can refer to an object further down the file. With a fresh allocator these are 1 to
// 30 (1E in the file): 19 for tables and records, 4 for blocks, 7 for objects. The first entity
// then gets 31 (1F).
fixed_handles allocate(handle_allocator& a) {
    // Allocated in the order in which they appear in the file.
    fixed_handles h{};
    h.table.vport = a.next();
    h.record.active_vport = a.next();
    h.table.ltype = a.next();
    h.record.by_block = a.next();
    h.record.by_layer = a.next();
    h.record.continuous = a.next();
    h.table.layer = a.next();
    h.record.layer_0 = a.next();
    h.table.style = a.next();
    h.record.standard_style = a.next();
    h.table.view = a.next();
    h.table.ucs = a.next();
    h.table.appid = a.next();
    h.record.acad_appid = a.next();
    h.table.dimstyle = a.next();
    h.record.standard_dimstyle = a.next();
    h.table.block_record = a.next();
    h.record.model_record = a.next();
    h.record.paper_record = a.next();
    // A braced list is evaluated from left to right, so the handles follow the order in which the
    // struct declares its members. Reordering those members changes which handle each one gets.
    h.block = {a.next(), a.next(), a.next(), a.next()};
    h.object = {a.next(), a.next(), a.next(), a.next(), a.next(), a.next(), a.next()};
    return h;
}

// `seed` must be read from the allocator after the last handle is given out. For a drawing without
// entities it is 31, written as 1F.
void header(tag_writer& w, const extents& e, handle seed) {
    w.section("HEADER");
    variable(w, "$ACADVER");
    w.text(1, "AC1024");
    variable(w, "$ACADMAINTVER");
    w.integer(70, 6);
    shared_header_variables(w, e, {.standard = "Standard", .by_layer = "ByLayer"});
    variable(w, "$HANDSEED");
    w.handle(5, seed);
    variable(w, "$TILEMODE");
    w.integer(70, 1);
    w.end_section();
}

// `instances` states how many objects of the class the file holds, so it has to keep step with
// what objects() writes.
void class_record(tag_writer& w, std::string_view name, std::string_view cpp_name, int instances) {
    w.text(0, "CLASS");
    w.text(1, name);
    w.text(2, cpp_name);
    w.text(3, "ObjectDBX Classes");
    w.integer(90, 0); // proxy capabilities
    w.integer(91, instances);
    w.integer(280, 0); // not a former proxy
    w.integer(281, 0); // not an entity
}

void classes(tag_writer& w) {
    w.section("CLASSES");
    class_record(w, "ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", 1);
    class_record(w, "ACDBPLACEHOLDER", "AcDbPlaceHolder", 1);
    // Two, for the Model and Layout1 layouts.
    class_record(w, "LAYOUT", "AcDbLayout", 2);
    w.end_section();
}

// Opens a table; `records` must match the records that follow, and `h` is the handle they are
// given as owner.
void table(tag_writer& w, std::string_view name, handle h, int records) {
    w.text(0, "TABLE");
    w.text(2, name);
    w.handle(5, h);
    // Owner 0: a table belongs to no other object.
    w.handle(330, 0);
    w.text(100, "AcDbSymbolTable");
    w.integer(70, records);
}

// What differs between the record types when record() writes their common start: the type name,
// the second subclass marker and the group code of the handle.
struct record_kind {
    std::string_view type;
    std::string_view subclass;
    int handle_code = 5;
};

constexpr record_kind vport_kind{"VPORT", "AcDbViewportTableRecord"};
constexpr record_kind ltype_kind{"LTYPE", "AcDbLinetypeTableRecord"};
constexpr record_kind layer_kind{"LAYER", "AcDbLayerTableRecord"};
constexpr record_kind style_kind{"STYLE", "AcDbTextStyleTableRecord"};
constexpr record_kind appid_kind{"APPID", "AcDbRegAppTableRecord"};
// In DIMSTYLE code 5 is a dimension variable, so the handle goes under 105.
constexpr record_kind dimstyle_kind{"DIMSTYLE", "AcDbDimStyleTableRecord", 105};
constexpr record_kind block_record_kind{"BLOCK_RECORD", "AcDbBlockTableRecord"};

// Writes the start of a table record, up to its name and flags; the caller adds the groups of the
// type after it. `table_handle` must be the handle given to the enclosing table.
void record(tag_writer& w, const record_kind& kind, handle h, handle table_handle,
            std::string_view name, bool with_flags = true) {
    w.text(0, kind.type);
    w.handle(kind.handle_code, h);
    w.handle(330, table_handle);
    w.text(100, "AcDbSymbolTableRecord");
    w.text(100, kind.subclass);
    w.text(2, name);
    // Left out for block records, where code 70 holds the insertion units and is written later by
    // block_records.
    if (with_flags) {
        w.integer(70, 0);
    }
}

void end_table(tag_writer& w) {
    w.text(0, "ENDTAB");
}

// ByBlock and ByLayer have records of their own here, with the same solid pattern as Continuous,
// because entities and the header name them like real line types.
void ltypes(tag_writer& w, const fixed_handles& h) {
    table(w, "LTYPE", h.table.ltype, 3);
    const struct {
        handle h;
        std::string_view name;
        std::string_view description;
    } types[] = {{h.record.by_block, "ByBlock", ""},
                 {h.record.by_layer, "ByLayer", ""},
                 {h.record.continuous, "Continuous", "Solid line"}};
    for (const auto& type : types) {
        record(w, ltype_kind, type.h, h.table.ltype, type.name);
        w.text(3, type.description);
        continuous_ltype_body(w);
    }
    end_table(w);
}

// Ties each space to its layout: 340 leads from the block record to the layout, and the layout's
// last 330 leads back. Both links must be kept in step.
void block_records(tag_writer& w, const fixed_handles& h) {
    table(w, "BLOCK_RECORD", h.table.block_record, 2);
    const struct {
        handle h;
        std::string_view name;
        handle layout;
    } spaces[] = {{h.record.model_record, "*Model_Space", h.object.model_layout},
                  {h.record.paper_record, "*Paper_Space", h.object.paper_layout}};
    for (const auto& space : spaces) {
        record(w, block_record_kind, space.h, h.table.block_record, space.name, false);
        w.handle(340, space.layout);
        w.integer(70, 0);  // insertion units: none
        w.integer(280, 1); // explodable
        w.integer(281, 0); // scalability flag off
    }
    end_table(w);
}

// Writes the nine tables in the order in which allocate numbered them. The shared body functions
// come straight after record(), and the groups special to this release follow them.
void tables(tag_writer& w, const fixed_handles& h, const view& v) {
    w.section("TABLES");
    table(w, "VPORT", h.table.vport, 1);
    record(w, vport_kind, h.record.active_vport, h.table.vport, "*Active");
    active_viewport_body(w, v);
    w.integer(281, 0); // render mode
    w.integer(65, 1);  // UCS saved with the viewport
    w.real(146, 0);    // elevation
    end_table(w);
    ltypes(w, h);
    table(w, "LAYER", h.table.layer, 1);
    record(w, layer_kind, h.record.layer_0, h.table.layer, "0");
    w.integer(62, 7);
    w.text(6, "Continuous");
    w.integer(370, -3); // default line weight
    // The layer's plot style: the placeholder object that objects() writes under "Normal", a
    // reference forward in the file.
    w.handle(390, h.object.normal);
    end_table(w);
    table(w, "STYLE", h.table.style, 1);
    record(w, style_kind, h.record.standard_style, h.table.style, "Standard");
    standard_style_body(w);
    end_table(w);
    table(w, "VIEW", h.table.view, 0);
    end_table(w);
    table(w, "UCS", h.table.ucs, 0);
    end_table(w);
    table(w, "APPID", h.table.appid, 1);
    record(w, appid_kind, h.record.acad_appid, h.table.appid, "ACAD");
    end_table(w);
    table(w, "DIMSTYLE", h.table.dimstyle, 1);
    // This table has a second subclass marker of its own, which belongs to the table and so must
    // come before the first record.
    w.text(100, "AcDbDimStyleTable");
    record(w, dimstyle_kind, h.record.standard_dimstyle, h.table.dimstyle, "Standard");
    end_table(w);
    block_records(w, h);
    w.end_section();
}

// The common groups of an entity in a block or in model space: handle, owner, layer.
void entity_start(tag_writer& w, std::string_view type, handle h, handle owner,
                  bool paper_space = false) {
    w.text(0, type);
    w.handle(5, h);
    w.handle(330, owner);
    w.text(100, "AcDbEntity");
    if (paper_space) {
        w.integer(67, 1);
    }
    w.text(8, "0");
}

// Writes an empty block: BLOCK directly followed by ENDBLK, both owned by the block record
// `owner`. The drawing's entities aren't placed between them; they go to the ENTITIES section and
// are tied to model space by their owner handle.
void block(tag_writer& w, handle begin, handle end, handle owner, std::string_view name,
           bool paper_space) {
    entity_start(w, "BLOCK", begin, owner, paper_space);
    w.text(100, "AcDbBlockBegin");
    w.text(2, name);
    w.integer(70, 0);
    w.xyz(10, 0, 0);
    w.text(3, name);
    w.text(1, ""); // no external reference
    entity_start(w, "ENDBLK", end, owner, paper_space);
    w.text(100, "AcDbBlockEnd");
}

void blocks(tag_writer& w, const fixed_handles& h) {
    w.section("BLOCKS");
    block(w, h.block.model_block, h.block.model_end, h.record.model_record, "*Model_Space", false);
    block(w, h.block.paper_block, h.block.paper_end, h.record.paper_record, "*Paper_Space", true);
    w.end_section();
}

// Visitor that writes one entity and takes its handles as it goes. The allocator is held by
// reference, so the const operators and any copy of the visitor still advance the same counter.
struct entity_writer {
    tag_writer& w;
    handle_allocator& handles;
    handle model_space;

    void operator()(const lwpolyline& p) const {
        entity_start(w, "LWPOLYLINE", handles.next(), model_space);
        w.text(100, "AcDbPolyline");
        // The count must equal the number of coordinate pairs below; a ring of five points gives
        // 5. No end marker follows, unlike the old-style polyline.
        w.integer(90, static_cast<long long>(p.vertices.size()));
        w.integer(70, 0); // not closed
        for (const auto& v : p.vertices) {
            w.xy(10, v.x, v.y);
        }
    }

    // Uses one handle for the polyline, one for each vertex and one for SEQEND. With five vertices
    // as the first entity, the polyline gets 31, the vertices 32 to 36 and SEQEND 37, which leaves
    // the seed at 38 (26 in the file).
    void operator()(const polyline2d& p) const {
        // Kept in a variable because the vertices and SEQEND name it as their owner; another
        // next() would give a different handle.
        const handle polyline = handles.next();
        entity_start(w, "POLYLINE", polyline, model_space);
        // The colour belongs to the common entity groups, so it has to come before the
        // AcDb2dPolyline marker. 256 is left out, as a missing colour means "by layer".
        if (p.color != 256) {
            w.integer(62, p.color);
        }
        w.text(100, "AcDb2dPolyline");
        w.integer(66, 1); // vertices follow
        w.xyz(10, 0, 0);  // the polyline's own point is a dummy, always zero
        w.integer(70, 0);
        for (const auto& v : p.vertices) {
            // Owned by the polyline, not by model space.
            entity_start(w, "VERTEX", handles.next(), polyline);
            w.text(100, "AcDbVertex");
            w.text(100, "AcDb2dVertex");
            w.xyz(10, v.x, v.y);
        }
        entity_start(w, "SEQEND", handles.next(), polyline);
    }

    void operator()(const text& t) const {
        entity_start(w, "TEXT", handles.next(), model_space);
        w.text(100, "AcDbText");
        w.xyz(10, t.insert.x, t.insert.y);
        w.real(40, t.height);
        // The file is UTF-8, so characters outside Windows-1252 need no escape here, as they do in
        // R12.
        w.text(1, utf8_value(t.value));
        w.text(100, "AcDbText"); // the second marker, before the vertical alignment
    }
};

// Starts a dictionary with no entries; calls to entry() right after it fill it. `type` differs for
// the dictionary with a default, which begins with the same groups.
void dictionary_start(tag_writer& w, std::string_view type, handle h, handle owner) {
    w.text(0, type);
    w.handle(5, h);
    w.handle(330, owner);
    w.text(100, "AcDbDictionary");
    w.integer(281, 1); // duplicate entries on cloning are kept
}

// One name and the handle it leads to. The pair belongs to the dictionary started last.
void entry(tag_writer& w, std::string_view name, handle h) {
    w.text(3, name);
    w.handle(350, h);
}

// The page setup at the start of a layout. Both layouts get the same paper, margins and scale;
// `model` changes just the flags in code 70.
void plot_settings(tag_writer& w, bool model) {
    w.text(100, "AcDbPlotSettings");
    w.text(1, ""); // page setup name
    w.text(2, "none_device");
    w.text(4, "ANSI_A_(8.50_x_11.00_Inches)");
    w.text(6, ""); // plot view name
    for (int code = 40; code <= 43; ++code) {
        w.real(code, 6.35); // margins, mm
    }
    w.real(44, 215.9); // paper size, mm
    w.real(45, 279.4);
    for (int code = 46; code <= 49; ++code) {
        w.real(code, 0); // plot origin and window
    }
    w.real(140, 0);
    w.real(141, 0);
    w.real(142, 1); // plot scale 1:1
    w.real(143, 1);
    w.integer(70, model ? 1024 : 0); // 1024: the model layout
    w.integer(72, 0);                // paper units: inches
    w.integer(73, 1);                // rotated 90 degrees (landscape)
    w.integer(74, 5);                // plot the layout
    w.text(7, "");                   // plot style table
    w.integer(75, 16);               // standard scale 1:1
    w.integer(76, 0);
    w.integer(77, 2);
    w.integer(78, 300);
    w.real(147, 1);
    w.real(148, 0);
    w.real(149, 0);
}

// Writes one layout object. `tab` 0 stands for the model tab and selects the model flag in the
// plot settings; `block_record` is the space whose content the layout shows.
void layout(tag_writer& w, handle h, handle owner, std::string_view name, int tab,
            handle block_record) {
    constexpr double none = 1e20;
    w.text(0, "LAYOUT");
    w.handle(5, h);
    w.handle(330, owner);
    plot_settings(w, tab == 0);
    w.text(100, "AcDbLayout");
    w.text(1, name);
    w.integer(70, 1); // line type scale by viewport
    w.integer(71, tab);
    w.xy(10, 0, 0); // limits
    w.xy(11, 12, 9);
    w.xyz(12, 0, 0);             // insertion base
    // A minimum of 1e20 above a maximum of -1e20 describes no box at all, the same form that the
    // header uses for an empty drawing.
    w.xyz(14, none, none, none); // extents, empty
    w.xyz(15, -none, -none, -none);
    w.real(146, 0);  // elevation
    w.xyz(13, 0, 0); // UCS origin and axes: the world
    w.xyz(16, 1, 0);
    w.xyz(17, 0, 1);
    w.integer(76, 1); // UCS looks from the top
    // The second 330 of this object: after the AcDbLayout marker the code names the block record,
    // while the first one named the owning dictionary.
    w.handle(330, block_record);
}

// Writes the root dictionary, then the objects reached from it. Each link is stated twice, as an
// entry in the parent and as the owner in the child, so adding an object means changing both,
// besides giving it a handle in allocate.
void objects(tag_writer& w, const fixed_handles& h) {
    const object_handles& o = h.object;
    w.section("OBJECTS");
    dictionary_start(w, "DICTIONARY", o.root, 0);
    entry(w, "ACAD_GROUP", o.groups);
    entry(w, "ACAD_LAYOUT", o.layouts);
    entry(w, "ACAD_PLOTSTYLENAME", o.plot_style_names);
    // The group dictionary stays empty, but the root has an entry for it, so it must exist.
    dictionary_start(w, "DICTIONARY", o.groups, o.root);
    dictionary_start(w, "DICTIONARY", o.layouts, o.root);
    entry(w, "Layout1", o.paper_layout);
    entry(w, "Model", o.model_layout);
    dictionary_start(w, "ACDBDICTIONARYWDFLT", o.plot_style_names, o.root);
    entry(w, "Normal", o.normal);
    // The groups of the derived class come after the entries: first its marker, then the handle of
    // the default object, here the same placeholder that "Normal" leads to.
    w.text(100, "AcDbDictionaryWithDefault");
    w.handle(340, o.normal);
    w.text(0, "ACDBPLACEHOLDER");
    w.handle(5, o.normal);
    w.handle(330, o.plot_style_names);
    layout(w, o.model_layout, o.layouts, "Model", 0, h.record.model_record);
    layout(w, o.paper_layout, o.layouts, "Layout1", 1, h.record.paper_record);
    w.end_section();
}

} // namespace

// The file order and the working order differ: fixed handles are allocated first, the entities are
// written to a writer of their own, and the header follows once the last handle is known. The
// check precedes all of it, as drawing_extents needs finite coordinates.
std::string serialise_r2010(const drawing& d) {
    check_writable(d);
    const extents e = drawing_extents(d);
    handle_allocator handles;
    const fixed_handles h = allocate(handles);

    // Entities first, so that the header's $HANDSEED can lie above their handles too.
    tag_writer entities;
    entities.section("ENTITIES");
    // Model space owns what this visitor writes at the top level, and it goes on with the
    // allocator that numbered the fixed objects, so no handle is used twice.
    const entity_writer write{entities, handles, h.record.model_record};
    for (const auto& entity : d.entities) {
        std::visit(write, entity);
    }
    entities.end_section();

    tag_writer w;
    // From here on no handle may be taken from the allocator, or it would reach the seed already
    // written.
    header(w, e, handles.seed());
    classes(w);
    tables(w, h, fitting_view(e, viewport_aspect));
    blocks(w, h);
    // Puts the finished ENTITIES section in its place between BLOCKS and OBJECTS.
    w.append(entities);
    objects(w, h);
    w.text(0, "EOF");
    return w.str();
}

} // namespace dxf
