// The two rectangles that together cover the frame except its title block.
#pragma once

#include "common/core/frame_geometry.hpp"

#include "common/dxf/drawing.hpp"

namespace splitmask {

// The drawings Splitmask writes: one R12 drawing per piece, each one outline.
// Left, in yellow (2): left of the title-block column, over the full height of the frame,
// (x0, y0), (x1 - t_w, y0), (x1 - t_w, y1), (x0, y1), (x0, y0).
dxf::drawing left_drawing(const suite::sheet_frame& frame);
// Right, in green (3): the title-block column above the title block,
// (x1 - t_w, y0 + t_h), (x1, y0 + t_h), (x1, y1), (x1 - t_w, y1), (x1 - t_w, y0 + t_h).
dxf::drawing right_drawing(const suite::sheet_frame& frame);

} // namespace splitmask
