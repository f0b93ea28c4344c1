/*
 * Cuts the frame along the vertical line x1 - t_w and puts each piece into a drawing of its own as
 * one outline.
 */
#include "Splitmask/split_pieces.hpp"

#include "common/core/r12_drawing.hpp"

namespace splitmask {
namespace {

suite::ring left_piece(const suite::sheet_frame& frame) {
    return suite::rectangle_ring(frame.x0, frame.y0, frame.x1 - frame.t_w, frame.y1);
}

// For a frame from (90, 45) to (110, 55) with t_w 6 and t_h 2.5, this piece runs from (104, 47.5)
// to (110, 55).
suite::ring right_piece(const suite::sheet_frame& frame) {
    return suite::rectangle_ring(frame.x1 - frame.t_w, frame.y0 + frame.t_h, frame.x1, frame.y1);
}

dxf::drawing piece_drawing(const suite::ring& piece, int color) {
    dxf::drawing drawing = suite::new_r12_drawing();
    suite::add_outline(drawing, piece, color);
    return drawing;
}

} // namespace

dxf::drawing left_drawing(const suite::sheet_frame& frame) {
    return piece_drawing(left_piece(frame), 2);
}

dxf::drawing right_drawing(const suite::sheet_frame& frame) {
    return piece_drawing(right_piece(frame), 3);
}

} // namespace splitmask
