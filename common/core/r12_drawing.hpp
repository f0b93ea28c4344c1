// The R12 drawings of framewright and Splitmask: a new, empty drawing of release R12, and its
// content, outlines as coloured 2D polylines and one-line text, in the order they are added.
#pragma once

#include "common/core/frame_geometry.hpp"

#include "common/dxf/drawing.hpp"

#include <string>

namespace suite {

// A drawing of release R12 with no entities yet.
dxf::drawing new_r12_drawing();

// One 2D polyline through the ring's five points, in order, with ACI colour `color`.
void add_outline(dxf::drawing& drawing, const ring& outline, int color);

// Single-line text (UTF-8) of `height`, left aligned on its baseline at `insert`.
void add_text(dxf::drawing& drawing, std::string value, double height, ground_point insert);

} // namespace suite
