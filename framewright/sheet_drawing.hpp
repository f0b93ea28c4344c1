// The framewright drawing: frame, title block, scale strip and the title text.
#pragma once

#include "common/core/frame_geometry.hpp"

#include "common/dxf/drawing.hpp"

#include <string>

namespace framewright {

// The scale strip along the bottom of the title block and where its text sits.
struct strip_layout {
    double s_h = 0;         // strip height, 5 % of the frame height
    double text_height = 0; // s_h * 0.2
    double margin = 0;      // t_w * 0.02, from the title block's left edge
    suite::ground_point text_pos;
};

// In exactly this order of operations (the coordinates are written in full precision):
// s_h = draw_h * 0.05; text_pos = ((x1 - t_w) + margin, y0 + s_h * 0.2).
strip_layout layout_strip(const suite::sheet_frame& frame);

// An R12 drawing with, in this order, the frame (ACI 7), the title block (1), the scale
// strip (3) and `label` (UTF-8) left aligned on its baseline at the strip's text position.
dxf::drawing sheet_drawing(const suite::sheet_frame& frame, const std::string& label);

} // namespace framewright
