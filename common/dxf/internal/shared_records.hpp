// Groups that the R12 and R2010 files write alike.
#pragma once

#include "common/dxf/internal/tag_writer.hpp"
#include "common/dxf/internal/view.hpp"

#include <string_view>

namespace dxf {

// The aspect ratio the active viewport is written with; AutoCAD fits it to its window.
inline constexpr double viewport_aspect = 1.5;

// 9 name: the start of a header variable.
void variable(tag_writer& w, std::string_view name);

// $INSBASE, $EXTMIN, $EXTMAX, $LIMMIN and $LIMMAX. The extents are written as
// header_extents gives them, never flat; empty extents the way AutoCAD writes them for an
// empty drawing (min 1e20, max -1e20).
void header_geometry(tag_writer& w, const extents& e);

// How a release spells the names of the default table records.
struct default_names {
    std::string_view standard; // the text and dimension style: STANDARD or Standard
    std::string_view by_layer; // the line type: BYLAYER or ByLayer
};

// The header variables both releases share, after $ACADVER (and $ACADMAINTVER): code page,
// geometry (see header_geometry), and the current text style, layer, line type, colour and
// dimension style.
void shared_header_variables(tag_writer& w, const extents& e, const default_names& names);

// The groups of the *Active viewport after its name and flags: the view looks down on
// `v`, grid and snap off.
void active_viewport_body(tag_writer& w, const view& v);

// The groups of the continuous line type after its name and flags.
void continuous_ltype_body(tag_writer& w);

// The groups of the standard text style after its name and flags: font "txt", no fixed
// height, width factor 1.
void standard_style_body(tag_writer& w);

} // namespace dxf
