/*
 * Copies the ring's corners, in the order rectangle_ring gives them, into the vertices of the
 * drawing's single entity.
 */
#include "rectwright/frame_drawing.hpp"

namespace rectwright {

dxf::drawing frame_drawing(const suite::sheet_frame& frame) {
    dxf::lwpolyline outline;
    for (const auto& corner : suite::rectangle_ring(frame.x0, frame.y0, frame.x1, frame.y1)) {
        outline.vertices.push_back({corner.x, corner.y});
    }
    return dxf::drawing{dxf::release::r2010, {outline}};
}

} // namespace rectwright
