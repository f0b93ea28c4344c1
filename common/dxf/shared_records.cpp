#include "common/dxf/internal/shared_records.hpp"

namespace dxf {

void variable(tag_writer& w, std::string_view name) {
    w.text(9, name);
}

void shared_header_variables(tag_writer& w, const extents& e, const default_names& names) {
    variable(w, "$DWGCODEPAGE");
    w.text(3, "ANSI_1252");
    header_geometry(w, e);
    variable(w, "$TEXTSTYLE");
    w.text(7, names.standard);
    variable(w, "$CLAYER");
    w.text(8, "0");
    variable(w, "$CELTYPE");
    w.text(6, names.by_layer);
    variable(w, "$CECOLOR");
    w.integer(62, 256);
    variable(w, "$DIMSTYLE");
    w.text(2, names.standard);
}

void header_geometry(tag_writer& w, const extents& drawn) {
    constexpr double none = 1e20;
    const extents e = header_extents(drawn);
    variable(w, "$INSBASE");
    w.xyz(10, 0, 0);
    variable(w, "$EXTMIN");
    if (e.empty) {
        w.xyz(10, none, none, none);
    } else {
        w.xyz(10, e.min.x, e.min.y);
    }
    variable(w, "$EXTMAX");
    if (e.empty) {
        w.xyz(10, -none, -none, -none);
    } else {
        w.xyz(10, e.max.x, e.max.y);
    }
    variable(w, "$LIMMIN");
    w.xy(10, 0, 0);
    variable(w, "$LIMMAX");
    w.xy(10, 12, 9);
}

void active_viewport_body(tag_writer& w, const view& v) {
    w.xy(10, 0, 0);                   // lower left corner of the viewport
    w.xy(11, 1, 1);                   // upper right corner
    w.xy(12, v.centre.x, v.centre.y); // view centre
    w.xy(13, 0, 0);                   // snap base point
    w.xy(14, 0.5, 0.5);               // snap spacing
    w.xy(15, 0.5, 0.5);               // grid spacing
    w.xyz(16, 0, 0, 1);               // view direction from the target
    w.xyz(17, 0, 0, 0);               // view target
    w.real(40, v.height);
    w.real(41, viewport_aspect);
    w.real(42, 50);      // lens length
    w.real(43, 0);       // front clipping plane
    w.real(44, 0);       // back clipping plane
    w.real(50, 0);       // snap rotation
    w.real(51, 0);       // view twist
    w.integer(71, 0);    // view mode
    w.integer(72, 1000); // circle zoom percent
    w.integer(73, 1);    // fast zoom
    w.integer(74, 3);    // UCS icon on, at the origin
    w.integer(75, 0);    // snap off
    w.integer(76, 0);    // grid off
    w.integer(77, 0);    // snap style
    w.integer(78, 0);    // snap isopair
}

void continuous_ltype_body(tag_writer& w) {
    w.integer(72, 65); // alignment code, always 'A'
    w.integer(73, 0);  // no dash elements
    w.real(40, 0);     // total pattern length
}

void standard_style_body(tag_writer& w) {
    w.real(40, 0);    // no fixed height
    w.real(41, 1);    // width factor
    w.real(50, 0);    // oblique angle
    w.integer(71, 0); // not mirrored
    w.real(42, 0.2);  // last height used
    w.text(3, "txt");
    w.text(4, ""); // no big font
}

} // namespace dxf
