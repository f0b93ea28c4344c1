// R12 (AC1009) files. Handles are left out ($HANDLING 0), the native form of R12 that
// every reader takes; names are upper case, as R12 stores them.
#include "common/dxf/internal/drawing_checks.hpp"
#include "common/dxf/internal/serialisers.hpp"
#include "common/dxf/internal/shared_records.hpp"
#include "common/dxf/internal/text_encoding.hpp"
#include "common/dxf/serialise.hpp"

namespace dxf {
namespace {

void header(tag_writer& w, const extents& e) {
    w.section("HEADER");
    variable(w, "$ACADVER");
    w.text(1, "AC1009");
    // These names must match the STYLE, DIMSTYLE and LTYPE names this release uses, since the
    // header refers to them by name.
    shared_header_variables(w, e, {.standard = "STANDARD", .by_layer = "BYLAYER"});
    variable(w, "$HANDLING");
    w.integer(70, 0);
    variable(w, "$TILEMODE");
    w.integer(70, 1);
    w.end_section();
}

// Opens a table; `records` must equal the number of record calls made before end_table, 0 for an
// empty table.
void table(tag_writer& w, std::string_view name, int records) {
    w.text(0, "TABLE");
    w.text(2, name);
    w.integer(70, records);
}

// Writes the groups that the shared *_body functions expect to be in place already: type, name and
// flags.
void record(tag_writer& w, std::string_view type, std::string_view name) {
    w.text(0, type);
    w.text(2, name);
    w.integer(70, 0);
}

void end_table(tag_writer& w) {
    w.text(0, "ENDTAB");
}

void tables(tag_writer& w, const view& v) {
    w.section("TABLES");
    table(w, "VPORT", 1);
    record(w, "VPORT", "*ACTIVE");
    active_viewport_body(w, v);
    end_table(w);
    table(w, "LTYPE", 1);
    record(w, "LTYPE", "CONTINUOUS");
    w.text(3, "Solid line");
    continuous_ltype_body(w);
    end_table(w);
    table(w, "LAYER", 1);
    record(w, "LAYER", "0");
    w.integer(62, 7);
    w.text(6, "CONTINUOUS");
    end_table(w);
    table(w, "STYLE", 1);
    record(w, "STYLE", "STANDARD");
    standard_style_body(w);
    end_table(w);
    table(w, "VIEW", 0);
    end_table(w);
    table(w, "UCS", 0);
    end_table(w);
    table(w, "APPID", 1);
    record(w, "APPID", "ACAD");
    end_table(w);
    table(w, "DIMSTYLE", 1);
    record(w, "DIMSTYLE", "STANDARD");
    end_table(w);
    w.end_section();
}

void write(tag_writer& w, const polyline2d& p) {
    w.text(0, "POLYLINE");
    w.text(8, "0");
    // A missing colour group means "by layer", so 256 is left out, while 0 (by block) is written.
    if (p.color != 256) {
        w.integer(62, p.color);
    }
    w.integer(66, 1); // vertices follow
    w.xyz(10, 0, 0);  // the polyline's own point is a dummy, always zero
    w.integer(70, 0); // plain 2D, not closed
    for (const auto& v : p.vertices) {
        w.text(0, "VERTEX");
        w.text(8, "0");
        w.xyz(10, v.x, v.y);
    }
    // No vertex count is written, so this is what tells a reader that the vertex list is over.
    w.text(0, "SEQEND");
    w.text(8, "0");
}

// check_writable lets this type through, so the refusal comes here, halfway through the entities.
// The text written so far is dropped with the local writer.
void write(tag_writer&, const lwpolyline&) {
    throw unwritable_drawing("cannot write a lightweight polyline in an R12 DXF drawing");
}

void write(tag_writer& w, const text& t) {
    w.text(0, "TEXT");
    w.text(8, "0");
    w.xyz(10, t.insert.x, t.insert.y);
    w.real(40, t.height);
    w.text(1, ansi_1252_value(t.value));
}

} // namespace

// The check must come first, because drawing_extents needs finite coordinates. The extents then
// serve twice: for the header's geometry and for the opening view.
std::string serialise_r12(const drawing& d) {
    check_writable(d);
    const extents e = drawing_extents(d);
    tag_writer w;
    header(w, e);
    tables(w, fitting_view(e, viewport_aspect));
    w.section("BLOCKS");
    w.end_section();
    w.section("ENTITIES");
    for (const auto& entity : d.entities) {
        // Picks the write overload by the entity's type, keeping the drawing order.
        std::visit([&w](const auto& item) { write(w, item); }, entity);
    }
    w.end_section();
    w.text(0, "EOF");
    return w.str();
}

} // namespace dxf
