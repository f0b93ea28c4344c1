/*
 * Turns a computed frame into drawing entities, all placed from the frame's lower right corner
 * region. sheet_drawing asks layout_strip for the strip's sizes first, then adds the outlines and
 * the text.
 */
#include "framewright/sheet_drawing.hpp"

#include "common/core/r12_drawing.hpp"

namespace framewright {

strip_layout layout_strip(const suite::sheet_frame& frame) {
    strip_layout strip;
    strip.s_h = frame.draw_h * 0.05;
    strip.text_height = strip.s_h * 0.2;
    strip.margin = frame.t_w * 0.02;
    // With draw_h 10, t_w 4, x1 17 and y0 0, s_h is 0.5, the margin 0.08 and the text sits at
    // (13.08, 0.1).
    strip.text_pos = {(frame.x1 - frame.t_w) + strip.margin, frame.y0 + strip.s_h * 0.2};
    return strip;
}

dxf::drawing sheet_drawing(const suite::sheet_frame& frame, const std::string& label) {
    const strip_layout strip = layout_strip(frame);
    const double block_left = frame.x1 - frame.t_w;
    dxf::drawing drawing = suite::new_r12_drawing();
    suite::add_outline(drawing, suite::rectangle_ring(frame.x0, frame.y0, frame.x1, frame.y1), 7);
    suite::add_outline(
        drawing, suite::rectangle_ring(block_left, frame.y0, frame.x1, frame.y0 + frame.t_h), 1);
    suite::add_outline(
        drawing, suite::rectangle_ring(block_left, frame.y0, frame.x1, frame.y0 + strip.s_h), 3);
    suite::add_text(drawing, label, strip.text_height, strip.text_pos);
    return drawing;
}

} // namespace framewright
