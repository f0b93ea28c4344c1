#include "split_pieces.hpp"

namespace splitmask {

suite::ring left_piece(const suite::sheet_frame& frame) {
    return suite::rectangle_ring(frame.x0, frame.y0, frame.x1 - frame.t_w, frame.y1);
}

suite::ring right_piece(const suite::sheet_frame& frame) {
    return suite::rectangle_ring(frame.x1 - frame.t_w, frame.y0 + frame.t_h, frame.x1, frame.y1);
}

} // namespace splitmask
