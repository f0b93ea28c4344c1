/*
 * Derives the sheet's corners and title-block size from its centre, size and scale, and makes
 * closed rings from rectangle edges.
 */
#include "common/core/frame_geometry.hpp"

namespace suite {

// A 2 by 1 sheet at scale 10 centred on (100, 50) gives a 20 by 10 frame from (90, 45) to (110,
// 55), with a 6 by 2.5 title block.
sheet_frame compute_frame(const sheet_params& p) {
    sheet_frame f;
    f.draw_w = p.width * p.scale;
    f.draw_h = p.height * p.scale;
    f.x0 = p.x_offset - f.draw_w / 2;
    f.y0 = p.y_offset - f.draw_h / 2;
    f.x1 = p.x_offset + f.draw_w / 2;
    f.y1 = p.y_offset + f.draw_h / 2;
    f.t_w = f.draw_w * 0.3;
    f.t_h = f.draw_h * 0.25;
    return f;
}

ring rectangle_ring(double left, double bottom, double right, double top) {
    return {{{left, bottom}, {right, bottom}, {right, top}, {left, top}, {left, bottom}}};
}

} // namespace suite
